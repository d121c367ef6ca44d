// The program entry: the developer's one-shot modes first (they replace the application
// for that launch and never touch the user's data), then the application itself.

#include "app/AppDelegate.hpp"
#include "core/runtime/Environment.hpp"
#include "core/runtime/Result.hpp"
#include "core/runtime/StandardError.hpp"
#include "devtools/DeveloperLaunch.hpp"
#include "platform/QtSetupWatch.hpp"
#include "platform/QuitDeadline.hpp"
#include "platform/StandardDescriptors.hpp"
#include "platform/TerminationSignals.hpp"
#include "platform/X11Display.hpp"
#include "render/gl/EglContext.hpp"
#include "shell/theme/Fonts.hpp"

#include <QApplication>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The real process environment, read here alone and handed to what needs it.
vesk::EnvironmentLookup processEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

// The X display Qt is to show Vesk on, as Vesk found it before Qt connects: a connection held
// until Qt has its own (a server resets as its last client leaves, and one resetting just as Qt
// connects refuses it), and what to say when Qt cannot connect all the same or the server ends
// as Qt sets up; or why there is
// none to show on, which Qt would not say: it aborts, blaming its own installation. A platform
// other than X11 asked for by name is Qt's to judge.
struct Display {
    std::unique_ptr<vesk::X11Display> held;
    std::string cannotOpen;
    std::string wentAway;
};

vesk::Result<Display> lookAtDisplay(const vesk::EnvironmentLookup& environment) {
    const std::string platform = environment("QT_QPA_PLATFORM").value_or("");
    if (!platform.empty() && !platform.starts_with("xcb")) return Display{};
    const auto given = environment("DISPLAY");
    if (!given || given->empty())
        return vesk::Failure{std::string("no X display to show on: DISPLAY is ") +
                             (given ? "empty" : "not set")};
    const std::string& display = *given;
    const std::string named = vesk::X11Display::named(display);
    // Before Qt connects, which would wait for a silent server for ever.
    auto opening = vesk::X11Display::openWithin({}, std::chrono::seconds(5));
    switch (opening.reply) {
    case vesk::X11Display::Reply::answered:
        break;
    case vesk::X11Display::Reply::refused:
        return vesk::Failure{"cannot open " + named};
    case vesk::X11Display::Reply::silent:
        return vesk::Failure{named + " does not answer"};
    }
    return Display{std::move(opening.display), "cannot open " + named, vesk::X11Display::wentAway(display)};
}

int startApplication(int argc, char** argv, const vesk::EnvironmentLookup& environment) {
    // Nothing to save before the application hears the signals itself.
    vesk::TerminationSignals::endQuietlyMeanwhile();
    auto display = lookAtDisplay(environment);
    if (!display) {
        vesk::sayOnStderr(display.reason());
        return 1;
    }
    // Pixels go to the X server over the socket, not through shared memory: with shared
    // memory Qt waits for a round trip to the server before it repaints a part it has sent,
    // and a running timer repaints its dot and digits several times a second all day.
    // Larger repaints (the panel opening, the 3D view) cost the same either way.
    if (!environment("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    // A large data file decodes, and the font configuration is read, while Qt sets up.
    auto ahead = vesk::AppDelegate::readDataFileAhead(environment);
    vesk::Fonts::prepare();
    std::optional<QApplication> app;
    {
        const vesk::QtSetupWatch watch(display->cannotOpen, display->wentAway,
                                       display->held ? display->held->fileDescriptor() : -1);
        app.emplace(argc, argv);
    }
    display->held.reset();
    app->setQuitOnLastWindowClosed(false);
    vesk::AppDelegate delegate(std::vector<std::string>(argv, argv + argc), environment, std::move(ahead));
    switch (delegate.applicationDidFinishLaunching()) {
    case vesk::AppDelegate::Launch::running:
        break;
    case vesk::AppDelegate::Launch::handedOver:
        return 0;
    case vesk::AppDelegate::Launch::refused:
        return 1;
    }
    const int ran = QApplication::exec();
    const int status = ran != 0 ? ran : delegate.exitStatus();
    // The teardown that follows may be cut short: it ends with this status all the same.
    vesk::QuitDeadline::atLeast(status);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    vesk::StandardDescriptors::openClosedOnDevNull();
    // Standard error may be a pipe whose reader has gone (`vesk 2>&1 | head -n 1`): a line
    // written there must not end Vesk, unsaved.
    std::signal(SIGPIPE, SIG_IGN);
    vesk::gl::EglContext::preferFewSoftwareThreads();
    // Read here alone, and handed to whatever needs it.
    const vesk::EnvironmentLookup environment = processEnvironment();
    if (const auto status = vesk::DeveloperLaunch::takeOver(argc, argv, environment)) return *status;
    return startApplication(argc, argv, environment);
}
