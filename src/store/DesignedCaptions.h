#pragma once

#include <QStringList>

namespace store {

// The captions the record form is designed with, in field order: what a settings folder without
// "labels.dat" shows, in the record window and in every tool that names fields without it.
QStringList DesignedCaptions();

} // namespace store
