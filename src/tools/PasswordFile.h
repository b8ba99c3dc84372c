#pragma once

#include <QString>

// Writes the scrambled password as PROGRAM/PASS of the ini file at `path`
// (KXUpdate.ini), keeping its other entries. The new contents go to a new
// file beside it, readable by its owner only, which is then renamed over
// the old one: a symbolic link at `path` is refused, never followed, and a
// failure leaves the old file as it was. Throws std::runtime_error.
void writePasswordFile(const QString& path, const QString& scrambled);
