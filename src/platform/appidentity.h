#pragma once

class QCoreApplication;

// Names under which the application, its settings and its windows are known.
namespace appidentity {
inline constexpr const char *organization = "hollisworks";
inline constexpr const char *application = "brisalo";
inline constexpr const char *displayName = "Brisalo";
inline constexpr const char *appGroupSuite = "group.com.hollisworks.shared";
} // namespace appidentity
