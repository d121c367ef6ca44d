/*
 * Carries out one FileWriter job: the replace, what becomes of the file it displaced, then the
 * extra writes and removals. writeReplacing runs the extra work after the replace whatever its
 * outcome, and returns only the replace's outcome.
 */
#include "core/runtime/FileWriter.hpp"

namespace vesk {

namespace {

void writeAlso(FileSystem& files, const FileWriter::Job& job) {
    for (const auto& [path, bytes] : job.alsoWritten) {
        // Never the room the next saves of the file need.
        const auto room = files.freeBytes(path.parent_path());
        // With a 1,000-byte save and a 500-byte extra file, 2,500 free bytes are needed; when the
        // free space is unknown, the file is written.
        if (room && *room < bytes->size() + 2 * job.bytes->size()) continue;
        files.createDirectories(path.parent_path());
        files.createNew(path, *bytes, path.parent_path());
    }
    for (const auto& path : job.alsoRemoved)
        files.remove(path);
}

FileWriter::Outcome writeReplacingOnly(FileSystem& files, const FileWriter::Job& job) {
    Replacement replacement = files.replace(job.path, *job.bytes, job.base.get());
    if (!replacement) return replacement.failure();
    FileWriter::Written written;
    if (!replacement->displaced) return written;
    FileRead displaced = files.read(*replacement->displaced);
    // The displaced file is removed only when it reads back exactly as `base`; with no base, it is
    // handed back.
    if (!job.keepReplaced && displaced.ok() && job.base && *displaced == *job.base) {
        files.remove(*replacement->displaced);
        return written;
    }
    written.replaced = std::move(replacement->displaced);
    // One that cannot be read is handed back all the same, as holding nothing.
    if (displaced) written.replacedBytes = std::move(*displaced);
    return written;
}

} // namespace

FileWriter::Outcome writeReplacing(FileSystem& files, const FileWriter::Job& job) {
    FileWriter::Outcome outcome = writeReplacingOnly(files, job);
    writeAlso(files, job);
    return outcome;
}

} // namespace vesk
