#pragma once

#include "FieldClass.h"

#include <QList>
#include <QRect>
#include <QStringList>

namespace dbase {
class Table;
}

namespace search {

// A record field as the search, filter and replace windows offer it.
struct SearchField
{
    QString caption;
    int column = 0; // the table column
    FieldClass kind = FieldClass::Text;
    int width = 0; // the characters a text column holds
};

// Every field but the pictures, in field order, by the user's captions (field n has caption n - 1 and
// lives in column n + 1).
QList<SearchField> searchableFields(const QStringList& captions, const dbase::Table& table);
// Text, number and date fields only: what a filter condition can test.
QList<SearchField> filterableFields(const QList<SearchField>& fields);

// Where a tool window goes beside the record window: at its top, kept on the screen; to its right when
// the record window's centre is not right of the screen's centre, otherwise to its left, or on the other
// side when only that one has room. Without room on either side it goes over the record window, left or
// right of keepClear (the record form) or below or above it, wherever it fits on the screen without
// covering keepClear; failing that, on the preferred side shifted to stay on the screen.
QPoint besideRecordWindow(const QSize& tool, const QRect& recordWindow, const QRect& keepClear,
                          const QRect& screen);

} // namespace search
