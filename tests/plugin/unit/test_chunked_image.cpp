#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/memory.h"
#include "panels/chunked_image.h"
#include "panels/draw_table.h"
#include "panels/logo_data.h"
#include "pictures/picture.h"
#include "standin_run.h"
#include "heap_gate.h"

namespace {

const Rgb background = {128, 128, 132};  // the stand-in's panel colour

// Chunks on the heap, each exactly as long as its bytes, so a read past any of
// them is caught by the address sanitizer.
class HeapChunks {
public:
    HeapChunks(const std::vector<unsigned char> &stream, size_t chunkSize) {
        for (size_t at = 0; at < stream.size(); at += chunkSize) {
            // The last chunk takes only what is left: 16 bytes in chunks of 3 give five full
            // chunks and one of a single byte. The chunk size must not be 0, or the loop would
            // never advance.
            size_t length = std::min(chunkSize, stream.size() - at);
            owned.emplace_back(new unsigned char[length]);
            std::copy(stream.begin() + at, stream.begin() + at + length, owned.back().get());
            // The table holds bare pointers into owned, so they are good only while this object
            // lives.
            table.push_back(owned.back().get());
        }
    }
    const unsigned char *const *data() const { return table.data(); }
    int count() const { return static_cast<int>(table.size()); }

private:
    std::vector<std::unique_ptr<unsigned char[]>> owned;
    std::vector<const unsigned char *> table;
};

// Images drawn into a 200 by 250 panel of the stand-in, read back from the
// panel's picture.
class ChunkedImageTest : public ::testing::Test {
protected:
    StandinRun host;
    PanelServices *panels = nullptr;
    PanelId panel = nullptr;

    void SetUp() override {
        host.begin();
        panels = host.service<PanelServices>("LWPanelServices");
        ASSERT_NE(panels, nullptr);
        // This is the first panel created, which is why the log lines and pictures below are
        // looked up under number 1.
        panel = panels->create("Image", panels);
        int width = 200, height = 250;
        panels->set(panel, PANEL_WIDTH, &width);
        panels->set(panel, PANEL_HEIGHT, &height);
    }
    void TearDown() override { panels->destroy(panel); }

    DrawTable table() { return freshDrawTable(*panels); }
    // The pixel calls so far.
    long long pixelsDrawn() {
        int width = 0;
        panels->get(panel, PANEL_WIDTH, &width);  // writes out the counted pixel calls
        // The sum covers the whole test, not just the latest blit.
        long long total = 0;
        for (const std::string &line : host.lines({LineKind::Draw}))
            if (line.rfind("draw pixels 1 ", 0) == 0) total += std::stoll(line.substr(14));
        return total;
    }
    Rgb at(int x, int y) const {
        const Picture *picture = host.session.panels.panelPicture(1);
        // Before anything is drawn there may be no picture, and the panel then counts as untouched
        // background.
        return picture ? picture->pixel(x, y) : background;
    }
    void expectPixel(int red, int green, int blue, int x, int y) const {
        EXPECT_EQ(at(x, y), (Rgb{static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue)}))
            << x << "," << y;
    }
};

TEST_F(ChunkedImageTest, LogoDescribesItsStream) {
    ChunkedImage logo;
    ASSERT_NE(logo.chunks, nullptr);
    EXPECT_EQ(logo.palette, nullptr);
    EXPECT_EQ(logo.chunkSize, 8192);
    // 100 * 200 pixels of 3 bytes are 60000 bytes; seven chunks of 8192 hold 57344, and the eighth
    // holds the remaining 2656.
    EXPECT_EQ(logo.chunkCount, 8);
    EXPECT_EQ(logo.width, 100);
    EXPECT_EQ(logo.height, 200);
    EXPECT_EQ(logo.pixelType, PIXEL_RGB);
    EXPECT_EQ(logo.bytesPerPixel, 3);
    for (int index = 0; index < 8; ++index) EXPECT_EQ(logo.chunks[index], logoChunks[index]);
}

TEST_F(ChunkedImageTest, LogoBlitFollowsTheStreamAcrossChunks) {
    ChunkedImage logo;
    EXPECT_TRUE(logo.blit(panel, table(), 3, 3));
    ASSERT_EQ(pixelsDrawn(), 20000);

    expectPixel(logoChunks[0][0], logoChunks[0][1], logoChunks[0][2], 3, 3);
    // Row 27, column 30: stream bytes 8190 to 8192 straddle chunks 0 and 1.
    expectPixel(logoChunks[0][8190], logoChunks[0][8191], logoChunks[1][0], 33, 30);
    // The last pixel uses bytes 2653 to 2655, the final three of the last chunk.
    expectPixel(logoChunks[7][2653], logoChunks[7][2654], logoChunks[7][2655], 102, 202);

    // Every pixel against the stream addressed by division.
    for (int n = 0; n < 20000; ++n) {
        int byte = 3 * n;
        auto stream = [&](int b) { return logoChunks[b / 8192][b % 8192]; };
        // Pixel n lies in column n % 100 and row n / 100, moved by the 3,3 at which the logo is
        // drawn. ASSERT stops at the first wrong pixel instead of reporting thousands.
        ASSERT_EQ(at(3 + n % 100, 3 + n / 100), (Rgb{stream(byte), stream(byte + 1), stream(byte + 2)})) << n;
    }
    // Nothing outside the image.
    EXPECT_EQ(at(2, 3), background);
    EXPECT_EQ(at(103, 202), background);
    EXPECT_EQ(at(102, 203), background);
}

TEST_F(ChunkedImageTest, FullLastChunkIsNotPassed) {
    // 2 by 2 RGB in chunks of 4: 12 bytes fill exactly three chunks, and
    // pixels split 3 = 3, 1+2, 2+1 across them.
    std::vector<unsigned char> stream = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    HeapChunks chunks(stream, 4);
    // The table has exactly three entries, so moving on to another chunk after the twelfth byte
    // would read past its end.
    ChunkedImage image(chunks.data(), chunks.count(), 4, 2, 2, PIXEL_RGB, nullptr);
    EXPECT_TRUE(image.blit(panel, table(), 10, 20));
    ASSERT_EQ(pixelsDrawn(), 4);
    expectPixel(1, 2, 3, 10, 20);
    expectPixel(4, 5, 6, 11, 20);
    expectPixel(7, 8, 9, 10, 21);
    expectPixel(10, 11, 12, 11, 21);
}

TEST_F(ChunkedImageTest, GreyPixelsDrawTheirLevelInEveryComponent) {
    std::vector<unsigned char> stream = {0, 77, 255};
    HeapChunks chunks(stream, 2);
    ChunkedImage image(chunks.data(), chunks.count(), 2, 3, 1, PIXEL_GREY, nullptr);
    // The result does not say whether anything was drawn: grey, RGBA and palette images give false
    // here although their pixels appear, while RGB images give true.
    EXPECT_FALSE(image.blit(panel, table(), 0, 0));
    ASSERT_EQ(pixelsDrawn(), 3);
    expectPixel(0, 0, 0, 0, 0);
    expectPixel(77, 77, 77, 1, 0);
    expectPixel(255, 255, 255, 2, 0);
}

TEST_F(ChunkedImageTest, AlphaZeroSkipsAPixelAndAnyOtherAlphaDrawsItWhole) {
    // Chunks of 3 bytes, so every RGBA pixel is split.
    std::vector<unsigned char> stream = {10, 20, 30, 0,  40, 50, 60, 1,
                                         70, 80, 90, 255, 1, 2, 3, 128};
    HeapChunks chunks(stream, 3);
    ChunkedImage image(chunks.data(), chunks.count(), 3, 2, 2, PIXEL_RGBA, nullptr);
    EXPECT_FALSE(image.blit(panel, table(), 5, 5));
    ASSERT_EQ(pixelsDrawn(), 3);
    // A skipped pixel must still use up its four bytes; otherwise the next one would not come out
    // as 40, 50, 60.
    EXPECT_EQ(at(5, 5), background);
    // An alpha of 1 draws the full colour, so there is no blending with the background.
    expectPixel(40, 50, 60, 6, 5);
    expectPixel(70, 80, 90, 5, 6);
    expectPixel(1, 2, 3, 6, 6);
}

TEST_F(ChunkedImageTest, PaletteBytesSelectRgbTriples) {
    const unsigned char palette[] = {0, 0, 0, 200, 100, 50, 9, 8, 7};
    std::vector<unsigned char> stream = {1, 2, 0};
    HeapChunks chunks(stream, 8192);
    ChunkedImage image(chunks.data(), chunks.count(), 8192, 3, 1, PIXEL_PALETTE, palette);
    EXPECT_FALSE(image.blit(panel, table(), 0, 0));
    ASSERT_EQ(pixelsDrawn(), 3);
    // Index 1 selects palette bytes 3 to 5, three bytes for each entry. The only chunk is far
    // shorter than the chunk size given, so the end must come from the image's size.
    expectPixel(200, 100, 50, 0, 0);
    expectPixel(9, 8, 7, 1, 0);
    expectPixel(0, 0, 0, 2, 0);
}

TEST_F(ChunkedImageTest, UnknownPixelTypesAndEmptySizesDrawNothing) {
    std::vector<unsigned char> stream(16, 200);
    HeapChunks chunks(stream, 16);
    struct Case {
        int pixelType, width, height;
    } cases[] = {{4, 2, 2}, {-1, 2, 2}, {PIXEL_RGB, 0, 2}, {PIXEL_RGB, 2, 0}, {PIXEL_RGB, -3, 2}};
    for (const Case &c : cases) {
        ChunkedImage image(chunks.data(), chunks.count(), 16, c.width, c.height, c.pixelType,
                           nullptr);
        image.blit(panel, table(), 0, 0);
        // The count runs on over all cases, so it stays 0 only if none of them has drawn.
        EXPECT_EQ(pixelsDrawn(), 0) << c.pixelType << " " << c.width << "x" << c.height;
    }
}

TEST_F(ChunkedImageTest, LogoWithoutItsChunkTableDrawsNothing) {
    std::unique_ptr<HeapGate> gate(new HeapGate([](long, size_t) { return false; }));
    ChunkedImage logo;
    // The gate is lifted as soon as the logo is built, so the refusal touches only the constructor
    // and the blit runs under normal conditions.
    gate.reset();
    EXPECT_EQ(logo.chunks, nullptr);
    // Without its chunk table the logo also reports an empty size, and the blit below has to cope
    // with that and the null table.
    EXPECT_EQ(logo.width, 0);
    EXPECT_EQ(logo.height, 0);
    logo.blit(panel, table(), 3, 3);
    EXPECT_EQ(pixelsDrawn(), 0);
}

}  // namespace
