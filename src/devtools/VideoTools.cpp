/*
 * Renders one tree into numbered PNG files. The word-taking `renderFrames` builds the schedule, a
 * thumbnail renderer and POSIX files, then hands a draw callback to the general loop. The loop
 * draws each frame, writes it, counts failures and returns the exit status. Because the loop takes
 * any `DrawFrame` and `FileSystem`, it can run without a real renderer or disk.
 */
#include "devtools/VideoTools.hpp"

#include "platform/PngWriter.hpp"
#include "platform/PosixFileSystem.hpp"
#include "render/thumbs/ThumbnailRenderer.hpp"

#include <iostream>
#include <system_error>

namespace vesk::VideoTools {

int renderFrames(const std::vector<std::string>& words) {
    const FrameSchedule schedule(words);
    ThumbnailRenderer renderer;
    PosixFileSystem files;
    const auto draw = [&](const FrameSchedule& s, const FrameSchedule::Frame& frame) {
        // The camera is aimed before every render because yaw changes from frame to frame.
        renderer.aimCamera(frame.yaw, s.pitch, s.distance);
        auto image = renderer.render(s.seed, frame.n, s.width, s.height);
        // The renderer's log is printed only when a frame fails and the log has something in it.
        if (!image && !renderer.log().empty()) sayOnStderr(renderer.log());
        return image;
    };
    return renderFrames(schedule, draw, files, std::cout, sayOnStderr);
}

int renderFrames(const FrameSchedule& schedule, const DrawFrame& draw, FileSystem& files, std::ostream& out,
                 const SayLine& say) {
    // A folder that cannot be made shows up as failed writes below.
    files.createDirectories(schedule.folder);
    std::int64_t failed = 0;
    const std::int64_t count = schedule.count();
    for (std::int64_t i = 0; i < count; ++i) {
        const auto path = schedule.folder / FrameSchedule::fileName(i);
        const auto image = draw(schedule, schedule.frame(i));
        if (!image) {
            say("frame " + std::to_string(i) + " could not be rendered");
            ++failed;
            // A failed frame does not stop the loop; every index has its own file name, so later
            // frames are still written.
            continue;
        }
        if (const auto written = PngWriter::write(files, path, {image->width, image->height, image->rgba});
            !written) {
            say(written.reason());
            ++failed;
        }
    }
    std::error_code error;
    auto folder = std::filesystem::absolute(schedule.folder, error);
    // When the absolute path cannot be found, the folder is printed as given.
    if (error) folder = schedule.folder;
    out << "rendered " << count << " frames \u2192 " << folder.lexically_normal().string() << std::endl;
    if (failed > 0) say(std::to_string(failed) + " of " + std::to_string(count) + " frames are missing");
    // For example, 2 failures out of 100 frames print "2 of 100 frames are missing" and return 1.
    return failed > 0 ? 1 : 0;
}

} // namespace vesk::VideoTools
