/*
 * Stores the record window's bounds in wnd.dat as five 32-bit integers through the fixed-layout
 * file helpers, and turns what was stored into an action for the window. ReadWindowPlacement feeds
 * DecideWindowPlacement, which LoadWindowPlacement combines; FitToScreen clamps bounds that are to
 * be restored into the screen's available area.
 */
#include "WindowPlacement.h"

#include "FixedLayout.h"
#include "ValueReader.h"
#include "ValueWriter.h"

#include <algorithm>

namespace settings {

namespace {

QString placementFile(const QString& folder)
{
    return folder + QStringLiteral("/wnd.dat");
}

} // namespace

std::optional<WindowPlacement> ReadWindowPlacement(const QString& settingsFolder)
{
    std::optional<WindowPlacement> stored;
    // stored stays empty unless this reader runs to its end; the loader's own return value is not
    // used.
    LoadFixedLayoutFile(placementFile(settingsFolder), [&](ValueReader& reader) {
        WindowPlacement placement;
        // The order top, left, width, height, pane width is the file layout and must match
        // SaveWindowPlacement.
        placement.top = ReadInt32(reader);
        placement.left = ReadInt32(reader);
        placement.width = ReadInt32(reader);
        placement.height = ReadInt32(reader);
        placement.rightPaneWidth = ReadInt32(reader);
        stored = placement;
    });
    return stored;
}

void SaveWindowPlacement(const QString& settingsFolder, const WindowPlacement& placement)
{
    SaveFixedLayoutFile(placementFile(settingsFolder), [&](ValueWriter& writer) {
        WriteInt32(writer, placement.top);
        WriteInt32(writer, placement.left);
        WriteInt32(writer, placement.width);
        WriteInt32(writer, placement.height);
        WriteInt32(writer, placement.rightPaneWidth);
    });
}

PlacementDecision DecideWindowPlacement(const std::optional<WindowPlacement>& stored)
{
    if (!stored)
        return {};
    const WindowPlacement& p = *stored;
    // E.g. width 800, height 600, pane 200 restores; 0, 0, 0 maximizes; 800, 0, 200 or a negative
    // width keeps the window as it is.
    if (p.width > 0 && p.height > 0 && p.rightPaneWidth > 0)
        return {PlacementDecision::Action::Restore, p};
    if (p.width == 0 && p.height == 0 && p.rightPaneWidth == 0)
        return {PlacementDecision::Action::Maximize, {}};
    return {};
}

PlacementDecision LoadWindowPlacement(const QString& settingsFolder)
{
    return DecideWindowPlacement(ReadWindowPlacement(settingsFolder));
}

WindowPlacement FitToScreen(const WindowPlacement& placement, const QRect& available)
{
    const auto fit = [](qint64 value, qint64 low, qint64 high) {
        // std::max(low, high) keeps the range valid when the area is smaller than low, so an
        // available width of 0 still gives width 1; qint64 keeps left plus width from overflowing.
        return static_cast<qint32>(std::clamp(value, low, std::max(low, high)));
    };
    WindowPlacement fitted;
    fitted.width = fit(placement.width, 1, available.width());
    fitted.height = fit(placement.height, 1, available.height());
    // Example: area left 0 and width 1920, stored left 1800 and width 800: the width stays 800 and
    // left is clamped to 1120 so the right edge stays on screen.
    fitted.left =
        fit(placement.left, available.left(), qint64(available.left()) + available.width() - fitted.width);
    fitted.top =
        fit(placement.top, available.top(), qint64(available.top()) + available.height() - fitted.height);
    // The pane is bounded by the fitted width, not the stored one.
    fitted.rightPaneWidth = fit(placement.rightPaneWidth, 1, fitted.width);
    return fitted;
}

} // namespace settings
