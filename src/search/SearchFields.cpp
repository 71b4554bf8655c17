/*
 * Builds the field lists that the search, filter and replace windows offer, and finds where a tool
 * window should go beside the record window.
 */
#include "SearchFields.h"

#include "dbase/Table.h"
#include "store/DatabaseFolder.h"

#include <algorithm>

namespace search {

QList<SearchField> searchableFields(const QStringList& captions, const dbase::Table& table)
{
    QList<SearchField> fields;
    for (int i = 0; i < captions.size(); ++i) {
        // Caption i belongs to column i + FirstFieldOffset. The list ends at the first caption
        // that has no column, and fields classed Other are left out.
        const int column = i + store::FirstFieldOffset;
        if (column >= static_cast<int>(table.fieldCount()))
            break;
        const dbase::FieldDescriptor& field = table.fieldDescriptor(static_cast<std::size_t>(column));
        const FieldClass kind = classOf(field);
        if (kind != FieldClass::Other)
            fields.append({captions.at(i), column, kind, field.isText() ? field.length : 0});
    }
    return fields;
}

QList<SearchField> filterableFields(const QList<SearchField>& fields)
{
    QList<SearchField> filterable;
    std::copy_if(fields.begin(), fields.end(), std::back_inserter(filterable),
                 [](const SearchField& field) { return field.kind != FieldClass::Memo; });
    return filterable;
}

QPoint besideRecordWindow(const QSize& tool, const QRect& recordWindow, const QRect& keepClear,
                          const QRect& screen)
{
    // The top follows the record window but is raised so the tool's bottom stays on the screen. On
    // a screen with bottom 1079, a tool 300 high and a window top of 900 give clamp(900, 0, 780) =
    // 780. A tool taller than the screen stays at the screen's top.
    const int top = std::clamp(recordWindow.top(), screen.top(),
                               std::max(screen.top(), screen.bottom() + 1 - tool.height()));
    auto fits = [&](const QPoint& at) { return screen.contains(QRect(at, tool)); };
    const QPoint right(recordWindow.right() + 1, top);
    const QPoint left(recordWindow.left() - tool.width(), top);
    // A window centred exactly on the screen prefers the right side.
    const bool rightFirst = recordWindow.center().x() <= screen.center().x();
    for (const QPoint& at : {rightFirst ? right : left, rightFirst ? left : right}) {
        if (fits(at))
            return at;
    }
    // No room beside the window: over it, but clear of the record form, where the found field shows.
    if (!keepClear.isEmpty()) {
        // The below and above spots start at keepClear's left edge, shifted to keep the tool on
        // the screen.
        const int across = std::clamp(keepClear.left(), screen.left(),
                                      std::max(screen.left(), screen.right() + 1 - tool.width()));
        const QPoint clear[] = {{keepClear.left() - tool.width(), top},
                                {keepClear.right() + 1, top},
                                {across, keepClear.bottom() + 1},
                                {across, keepClear.top() - tool.height()}};
        for (const QPoint& at : clear) {
            if (fits(at) && !QRect(at, tool).intersects(keepClear))
                return at;
        }
    }
    // The right spot is moved left until the tool ends at the screen's edge, unless the tool is
    // wider than the screen. The left spot is moved right up to the screen's left edge.
    if (rightFirst && tool.width() <= screen.width())
        return {std::min(right.x(), screen.right() + 1 - tool.width()), top};
    return {std::max(screen.left(), left.x()), top};
}

} // namespace search
