// Part of the host core's record/: the call record every service of a run writes to.
#include "record/call_record.h"

namespace {

CallRecord *currentRecord = nullptr;

}  // namespace

CallRecord *activeRecord() { return currentRecord; }

void setActiveRecord(CallRecord *record) { currentRecord = record; }
