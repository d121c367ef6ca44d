#pragma once

#include "core/runtime/Environment.hpp"
#include "core/runtime/Result.hpp"

#include <filesystem>
#include <string>

namespace vesk {

// Launch at login through the XDG autostart file $XDG_CONFIG_HOME/autostart/vesk.desktop
// (default ~/.config). The program never stores the state itself: `isEnabled` reads it
// from the file every time.
class LoginItem {
  public:
    // The autostart file of the configuration folder `environment` names.
    explicit LoginItem(const EnvironmentLookup& environment);

    // Registers (true) or unregisters (false); a failure goes to the system log as
    // "Vesk: login item change failed: " followed by the error, and nothing else happens.
    // A `dataFile` (empty: the default one) is what the program started at login runs on.
    void set(bool enabled, const std::filesystem::path& dataFile = {}) const;

    // The same change, reporting the error's description instead of logging it.
    Result<void> change(bool enabled, const std::filesystem::path& dataFile = {}) const;

    // Registered: the file exists and does not switch itself off ("Hidden=true", or
    // GNOME's "X-GNOME-Autostart-enabled=false", which desktop settings write).
    bool isEnabled() const;

    // Empty when neither $XDG_CONFIG_HOME nor $HOME names an absolute folder.
    const std::filesystem::path& autostartFile() const { return autostartFile_; }

    // The desktop entry that starts `program` on `dataFile` (empty: the default one); empty
    // when a path cannot be written into one (a line break would end the entry's line).
    static std::string desktopEntry(const std::filesystem::path& program,
                                    const std::filesystem::path& dataFile = {});

  private:
    std::filesystem::path autostartFile_;
};

} // namespace vesk
