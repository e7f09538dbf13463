#pragma once

class QCoreApplication;

// Names under which the application, its settings and its windows are known.
namespace appidentity {
inline constexpr const char *organization = "hollisworks";
inline constexpr const char *application = "brisalo";
inline constexpr const char *displayName = "Brisalo";
// The application id in reverse-DNS form: the name of our desktop entry, its
// icon and the autostart entry.
inline constexpr const char *desktopEntryId = "com.hollisworks.brisalo";
inline constexpr const char *appGroupSuite = "group.com.hollisworks.shared";
} // namespace appidentity
