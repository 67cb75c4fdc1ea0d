// The one fixture for tests that change the plug-in's kept option values:
// it keeps them as they were before the test and puts them back after it,
// so that no test sees another's settings.
#ifndef VACUIZE_TESTS_OPTION_VALUES_TEST_H
#define VACUIZE_TESTS_OPTION_VALUES_TEST_H

#include <gtest/gtest.h>

#include "options/option_values.h"

class OptionValuesTest : public ::testing::Test {
protected:
    // A fixture that sets values of its own calls this first.
    void SetUp() override { kept_ = optionValues; }
    void TearDown() override { optionValues = kept_; }

private:
    OptionValues kept_ = {};
};

#endif
