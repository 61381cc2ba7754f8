#pragma once
// The version every program prints for --version, and the shared answer to --help and --version:
// one place, so the four programs never disagree.

#include <QString>

#include <optional>

namespace program {

// "0.1" from the build's project version, with the commit when built from a git checkout:
// "0.1 (commit 4fa049d1e2)".
QString versionText();

// When the command line holds "--help" (or -h) anywhere before a "--", or is exactly "NAME --version",
// prints the usage or "NAME VERSION" on standard output and returns 0; otherwise returns nothing.
// Reads argv itself, so it answers before any application object (or display) exists.
std::optional<int> answerHelpOrVersion(int argc, char** argv, const QString& name, const QString& usage);

} // namespace program
