# Embeds the stand-in's font file, so that both builds draw with the same glyphs
# without looking for a font at run time.
file(READ ${INPUT} bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
file(SIZE ${INPUT} size)
file(WRITE ${OUTPUT}.tmp "// Generated from ${INPUT} when building; do not edit.\n#include <cstddef>\nextern const unsigned char standinFont[] = {${bytes}};\nextern const std::size_t standinFontSize = ${size};\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
