// Long decodes give up when the program is asked to end, so that its orderly
// exit is not kept waiting.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/BmpReader.h"
#include "platform/Cancellation.h"
#include "platform/Error.h"
#include "platform/JpegReader.h"
#include "platform/TerminationSignal.h"

using namespace papyra;

namespace {

// The root folder of the test pictures, defined by the build.
const std::string kData = PAPYRA_TESTDATA;

std::vector<std::uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every reader of a picture, from a file or from memory.
void ExpectEveryDecode(bool succeeds) {
    // Both JPEG codings, an EXIF-rotated JPEG file and both BMP entry points are decoded, the
    // in-memory BMP being run-length coded.
    const std::vector<std::uint8_t> jpeg = Bytes(kData + "/jpeg/baseline_420_320x240.jpg");
    const std::vector<std::uint8_t> progressive =
        Bytes(kData + "/jpeg/progressive_420_320x240.jpg");
    const std::vector<std::uint8_t> rle = Bytes(kData + "/bmpsuite/g/pal8rle.bmp");
    if (succeeds) {
        EXPECT_NO_THROW(DecodeJpeg(jpeg.data(), jpeg.size()));
        EXPECT_NO_THROW(DecodeJpeg(progressive.data(), progressive.size()));
        EXPECT_NO_THROW(ReadJpegFile(kData + "/jpeg/exif_orientation_6.jpg"));
        EXPECT_NO_THROW(DecodeBmp(rle.data(), rle.size()));
        EXPECT_NO_THROW(ReadBmpFile(kData + "/bmpsuite/g/rgb24.bmp"));
    } else {
        EXPECT_THROW(DecodeJpeg(jpeg.data(), jpeg.size()), PapyraError);
        EXPECT_THROW(DecodeJpeg(progressive.data(), progressive.size()), PapyraError);
        EXPECT_THROW(ReadJpegFile(kData + "/jpeg/exif_orientation_6.jpg"), PapyraError);
        EXPECT_THROW(DecodeBmp(rle.data(), rle.size()), PapyraError);
        EXPECT_THROW(ReadBmpFile(kData + "/bmpsuite/g/rgb24.bmp"), PapyraError);
    }
}

}  // namespace

TEST(Cancellation, DecodersGiveUpWhileACancellationIsRequested) {
    // The request stays in effect until ClearCancellation, so the second pass shows that the
    // cancellation, not the data, caused the refusals.
    RequestCancellation();
    ExpectEveryDecode(false);
    ClearCancellation();
    ExpectEveryDecode(true);
}

TEST(Cancellation, ATerminationSignalCancelsUntilItIsHandled) {
    // The handler must be installed before raise, or SIGTERM would end the test process.
    CatchTerminationSignals();
    // raise returns 0 once the signal was delivered and handled.
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ExpectEveryDecode(false);
    // The signal is reported once; after it is taken the decoders must work again, as the next
    // line checks.
    EXPECT_TRUE(TakeTerminationRequest());
    ExpectEveryDecode(true);
}
