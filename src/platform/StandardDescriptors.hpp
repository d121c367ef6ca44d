#pragma once

namespace vesk::StandardDescriptors {

// Standard input, output and error that the launcher left closed (some launchers, cron and
// systemd-run do) are opened on /dev/null. Otherwise the next file Vesk opens takes one of
// their numbers, and lines written to standard error land in that file or in the X connection.
// Call first thing in main, before anything opens a file.
void openClosedOnDevNull();

} // namespace vesk::StandardDescriptors
