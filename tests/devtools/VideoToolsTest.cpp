/*
 * Checks `renderFrames`, which draws each frame of a FrameSchedule through a callback and writes
 * it as a numbered PNG file. It prints one summary line to `out` and reports each failure through
 * the error callback. A failed frame does not stop the later frames, and it makes the status 1.
 */
#include "devtools/VideoTools.hpp"

#include "support/FakeFileSystem.hpp"

#include <gtest/gtest.h>
#include <sstream>

namespace vesk {
namespace {

// Puts the program path, `--render-frames` and the output folder first, so each test passes only
// the options it tests.
FrameSchedule schedule(std::vector<std::string> words) {
    words.insert(words.begin(), {"/usr/bin/vesk", "--render-frames", "/out/run"});
    return FrameSchedule(words);
}

// A frame whose pixels say which cube count and size it was drawn for.
std::optional<gl::Frame> flatFrame(const FrameSchedule& s, const FrameSchedule::Frame& f) {
    gl::Frame frame{s.width, s.height, {}};
    // The size is computed in size_t so that width × height × 4 cannot overflow int. Every byte
    // starts as the frame's `n`, truncated to 8 bits.
    frame.rgba.assign(std::size_t(s.width) * std::size_t(s.height) * 4, std::uint8_t(f.n));
    // Starting at 3 and stepping by 4 reaches only the alpha byte of each RGBA pixel, which makes
    // every pixel opaque.
    for (std::size_t i = 3; i < frame.rgba.size(); i += 4)
        frame.rgba[i] = 255;
    return frame;
}

struct FrameRun {
    int status = 0;
    std::string out, err;
};

FrameRun render(const FrameSchedule& s, const VideoTools::DrawFrame& draw, test::FakeFileSystem& files) {
    std::ostringstream out;
    std::string err;
    const int status = VideoTools::renderFrames(
        s, draw, files, out, [&](std::string_view line) { err.append(line).append("\n"); });
    return {status, out.str(), err};
}

TEST(VideoToolsTest, WritesOneNumberedPngPerFrameAndReportsTheFolder) {
    test::FakeFileSystem files;
    const FrameRun run = render(schedule({"--frames", "3", "--size", "8", "6"}), flatFrame, files);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "rendered 3 frames \u2192 /out/run\n");
    EXPECT_EQ(files.filesIn("/out/run"),
              (std::vector<std::filesystem::path>{"/out/run/f0000.png", "/out/run/f0001.png",
                                                  "/out/run/f0002.png"}));
    const auto png = files.contents("/out/run/f0001.png");
    ASSERT_TRUE(png);
    ASSERT_GE(png->size(), 24u);
    EXPECT_EQ(png->substr(1, 3), "PNG");
    // The IHDR chunk holds the width and height, big-endian.
    EXPECT_EQ(png->substr(16, 8), std::string("\0\0\0\x08\0\0\0\x06", 8));
}

TEST(VideoToolsTest, FailedFramesAreReportedButTheLineStillCountsEveryFrame) {
    test::FakeFileSystem files;
    // Only the second frame's write fails. The summary still counts all three frames, and f0002 is
    // still written.
    files.failingWrites.insert("/out/run/f0001.png");
    FrameRun run = render(schedule({"--frames", "3", "--size", "4"}), flatFrame, files);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "rendered 3 frames \u2192 /out/run\n");
    EXPECT_NE(run.err.find("f0001.png"), std::string::npos) << run.err;
    EXPECT_TRUE(files.contents("/out/run/f0002.png"));

    // No GL: nothing is written, and the run says so.
    test::FakeFileSystem empty;
    const auto noGl = [](const FrameSchedule&, const FrameSchedule::Frame&) {
        return std::optional<gl::Frame>();
    };
    // A draw callback that returns no frame fails every frame. Nothing is written, but the summary
    // line still counts both frames.
    run = render(schedule({"--frames", "2", "--size", "4"}), noGl, empty);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "rendered 2 frames \u2192 /out/run\n");
    EXPECT_TRUE(empty.filesIn("/out/run").empty());
    EXPECT_NE(run.err.find("frame 1"), std::string::npos) << run.err;
}

TEST(VideoToolsTest, AFolderThatCannotBeMadeFailsEveryWrite) {
    test::FakeFileSystem files;
    // When the output folder cannot be created, every frame write fails, so the status is 1 even
    // though the summary line is unchanged.
    files.failFolderCreation = true;
    const FrameRun run = render(schedule({"--frames", "2", "--size", "4"}), flatFrame, files);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "rendered 2 frames \u2192 /out/run\n");
}

} // namespace
} // namespace vesk
