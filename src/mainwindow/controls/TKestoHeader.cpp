/*
 * Keeps the record list's column header as a list of sections, each matched to a record field and
 * holding an exact share of the header's width. Pixel widths are derived from the shares lazily:
 * ensureLaidOut lays out only when the width differs from m_laidOutWidth, and UpdatePercents
 * forces a layout and emits hChanged. Edits work on the pixel widths of the current layout, then
 * sharesFromWidths turns them back into shares, so every edit lays out first. Mouse events run a
 * small gesture state machine for resizing at borders and dragging sections, and the pop-up menu
 * is rebuilt each time it opens.
 */
#include "TKestoHeader.h"

#include "settings/ListFile.h"

#include <algorithm>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

namespace {

constexpr int widthWorthHalving = 20;

} // namespace

TKestoHeader::TKestoHeader(QWidget* parent) : QWidget(parent), m_menu(new QMenu(this))
{
    // Mouse tracking delivers moves without a pressed button, so the cursor can change over a
    // border.
    setMouseTracking(true);
    // Filling the menu on each opening makes its entries match the sections shown at that moment.
    connect(m_menu, &QMenu::aboutToShow, this, &TKestoHeader::fillMenu);
}

void TKestoHeader::setFields(const controls::FieldList& fields)
{
    m_fields = fields;
    // Sections that already know their field keep it, so that a renamed caption still finds it.
    for (Section& section : m_sections) {
        // Indexes beyond the new field list are dropped and looked up again by caption.
        if (section.fieldIndex >= m_fields.size())
            section.fieldIndex = -1;
    }
    lookUpFieldIndexes();
}

void TKestoHeader::lookUpFieldIndexes()
{
    auto indexOf = [this](const QString& caption, QString controls::FieldInfo::*which) {
        // An empty caption never matches, and among equal captions the first field wins.
        for (int i = 0; i < m_fields.size() && !caption.isEmpty(); ++i) {
            if (m_fields[i].*which == caption)
                return i;
        }
        return -1;
    };
    for (Section& section : m_sections) {
        if (section.fieldIndex >= 0)
            continue;
        // A layout written before the captions were renamed names the fields as the form was designed.
        section.fieldIndex = indexOf(section.caption, &controls::FieldInfo::caption);
        if (section.fieldIndex < 0)
            section.fieldIndex = indexOf(section.caption, &controls::FieldInfo::designedCaption);
        // A section found through its designed caption shows the field's current caption from then
        // on.
        if (section.fieldIndex >= 0)
            section.caption = m_fields[section.fieldIndex].caption;
    }
}

bool TKestoHeader::LoadFromFile(const QString& path)
{
    m_sections.clear();
    bool readWhole = true;
    try {
        settings::ValueReader reader(path);
        settings::ReadListItems(reader, m_sections, [](settings::ValueReader& item) {
            Section section;
            section.caption = item.ReadString();
            section.width = item.ReadInteger();
            return section;
        });
    } catch (const settings::StreamError&) {
        readWhole = false; // the sections read whole stay
    }
    if (m_sections.isEmpty()) {
        // The first two fields, sharing the header as their captions need it.
        for (int i = 0; i < 2 && i < m_fields.size(); ++i)
            m_sections.append({m_fields[i].caption, captionWidth(m_fields[i].caption), i, 0, 0});
    }
    lookUpFieldIndexes();
    sharesFromWidths();
    UpdatePercents();
    return readWhole;
}

void TKestoHeader::SaveToFile(const QString& path) const
{
    settings::SaveListFile(path, sections(), [](settings::ValueWriter& writer, const Section& section) {
        writer.WriteString(section.caption);
        writer.WriteInteger(section.width);
    });
}

const TKestoHeader::Section& TKestoHeader::section(int index) const
{
    ensureLaidOut();
    return m_sections.at(index);
}

const QList<TKestoHeader::Section>& TKestoHeader::sections() const
{
    ensureLaidOut();
    return m_sections;
}

int TKestoHeader::SectionPercent(int index) const
{
    ensureLaidOut();
    return index >= 0 && index < m_sections.size() ? m_sections[index].percent : 0;
}

void TKestoHeader::RefreshCaptions(const QStringList& captions)
{
    for (int i = 0; i < m_fields.size() && i < captions.size(); ++i)
        m_fields[i].caption = captions[i];
    for (Section& section : m_sections) {
        if (section.fieldIndex >= 0 && section.fieldIndex < captions.size())
            section.caption = captions[section.fieldIndex];
    }
    UpdatePercents();
}

void TKestoHeader::UpdatePercents()
{
    // Resetting the cached width forces a layout even at an unchanged width, as needed after the
    // shares were edited.
    m_laidOutWidth = -1;
    ensureLaidOut();
    update();
    emit hChanged();
}

void TKestoHeader::ensureLaidOut() const
{
    if (m_laidOutWidth == width())
        return;
    m_laidOutWidth = width();
    layOutSections();
}

void TKestoHeader::layOutSections() const
{
    const int total = width();
    // With no width the pixel widths are left as they are; only the percents become 0.
    if (total <= 0 || m_sections.isEmpty()) {
        for (Section& section : m_sections)
            section.percent = 0;
        return;
    }
    // The borders fall on the rounded running sums of the shares, so the last section ends at the edge.
    double running = 0;
    int left = 0;
    for (Section& section : m_sections) {
        running += section.share;
        // Example: three shares of 1/3 at width 100 put the borders at 33, 67 and 100, giving
        // widths 33, 34, 33 and percents 33, 34, 33.
        const int right = qRound(running * total);
        section.width = right - left;
        left = right;
    }
    // The remainder catches shares whose floating-point sum falls short of 1.
    m_sections.last().width += total - left;
    for (Section& section : m_sections)
        section.percent = qRound(section.width * 100.0 / total);
}

void TKestoHeader::sharesFromWidths()
{
    double sum = 0;
    for (const Section& section : m_sections)
        sum += qMax(0, section.width);
    for (Section& section : m_sections)
        section.share = sum > 0 ? qMax(0, section.width) / sum : 1.0 / static_cast<double>(m_sections.size());
    m_laidOutWidth = -1;
}

int TKestoHeader::takeRoomForNewSection()
{
    ensureLaidOut();
    if (m_sections.isEmpty())
        return width();
    qsizetype giver = -1;
    for (qsizetype i = m_sections.size() - 1; i >= 0 && giver < 0; --i) {
        if (m_sections[i].width >= widthWorthHalving)
            giver = i;
    }
    if (giver < 0) {
        // No section reaches 20 pixels: max_element takes the first of the equally widest.
        giver = std::max_element(m_sections.cbegin(), m_sections.cend(),
                                 [](const Section& a, const Section& b) { return a.width < b.width; }) -
                m_sections.cbegin();
    }
    // The giver keeps the larger half of an odd width (25 gives 12, keeps 13), so the widths still
    // add up to the header's width.
    const int half = m_sections[giver].width / 2;
    m_sections[giver].width -= half;
    return half;
}

void TKestoHeader::InsertField(int fieldIndex)
{
    if (fieldIndex < 0 || fieldIndex >= m_fields.size())
        return;
    const int width = takeRoomForNewSection();
    m_sections.append({m_fields[fieldIndex].caption, width, fieldIndex, 0, 0});
    sharesFromWidths();
    UpdatePercents();
}

void TKestoHeader::RemoveField(const QString& caption)
{
    // The record list needs one column at least.
    if (m_sections.size() <= 1)
        return;
    ensureLaidOut();
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        if (m_sections[i].caption == caption) {
            // Only the first section with this caption goes; index 1 exists because at least two
            // sections do.
            m_sections[i > 0 ? i - 1 : 1].width += m_sections[i].width;
            m_sections.removeAt(i);
            sharesFromWidths();
            UpdatePercents();
            return;
        }
    }
}

void TKestoHeader::MoveSection(int from, int to)
{
    if (from < 0 || from >= m_sections.size() || to < 0 || to >= m_sections.size() || from == to)
        return;
    // The share travels with the section, so the layout that follows gives each its width in the
    // new order.
    m_sections.move(from, to);
    UpdatePercents();
}

void TKestoHeader::setSectionWidth(int index, int width)
{
    const auto count = static_cast<int>(m_sections.size());
    if (index < 0 || index >= count || count < 2)
        return;
    // The pair's total stays fixed, the neighbour taking the difference. Example: widths 30 and 20
    // with 60 asked for become 46 and 4.
    const int neighbour = index + 1 < count ? index + 1 : index - 1;
    const int pair = m_sections[index].width + m_sections[neighbour].width;
    const int wanted =
        std::clamp(width, minimumSectionWidth, std::max(minimumSectionWidth, pair - minimumSectionWidth));
    m_sections[index].width = wanted;
    m_sections[neighbour].width = pair - wanted;
}

void TKestoHeader::ResizeSection(int index, int width)
{
    if (index < 0 || index >= m_sections.size())
        return;
    // Laid out first so the pair's widths are those of the current header width.
    ensureLaidOut();
    setSectionWidth(index, width);
    sharesFromWidths();
    UpdatePercents();
}

void TKestoHeader::showPopupMenu(const QPoint& globalPos)
{
    m_menu->popup(globalPos);
}

void TKestoHeader::fillMenu()
{
    // Insert lists only fields not shown yet whose kind can be a column, and is disabled when none
    // remain.
    controls::ClearMenu(m_menu);
    QMenu* insert = m_menu->addMenu(QStringLiteral("&Insert New Field"));
    for (int i = 0; i < m_fields.size(); ++i) {
        const bool shown = std::any_of(m_sections.cbegin(), m_sections.cend(),
                                       [i](const Section& section) { return section.fieldIndex == i; });
        if (shown || !controls::canBeColumnOrSortField(m_fields[i].kind))
            continue;
        insert->addAction(m_fields[i].caption, this, [this, i] { InsertField(i); });
    }
    insert->menuAction()->setEnabled(!insert->isEmpty());

    QMenu* remove = m_menu->addMenu(QStringLiteral("&Remove Field"));
    for (const Section& section : m_sections) {
        const QString caption = section.caption;
        // The caption is copied into the action, as the sections may change before it fires.
        remove->addAction(caption, this, [this, caption] { RemoveField(caption); });
    }
    // Matches RemoveField, which keeps the last section.
    remove->menuAction()->setEnabled(m_sections.size() > 1);

    m_menu->addSeparator();
    controls::AddTemplateItems(m_menu, this, m_templates, QStringLiteral("Save Header As Template"), true,
                               {});
    m_menu->addSeparator();
    controls::AddHelpItem(m_menu, this);
}

void TKestoHeader::contextMenuEvent(QContextMenuEvent* event)
{
    showPopupMenu(event->globalPos());
}

QSize TKestoHeader::sizeHint() const
{
    QStyleOptionHeader option;
    option.initFrom(this);
    // "Ag" has an ascender and a descender, so the style's section height suits any caption; the
    // font height plus 4 is the floor.
    option.text = QStringLiteral("Ag");
    const QSize section = style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    return {200, qMax(section.height(), fontMetrics().height() + 4)};
}

int TKestoHeader::textMargin() const
{
    return style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
}

int TKestoHeader::captionWidth(const QString& caption) const
{
    return fontMetrics().horizontalAdvance(caption) + 2 * textMargin();
}

int TKestoHeader::sectionAt(int x) const
{
    int left = 0;
    for (int i = 0; i < m_sections.size(); ++i) {
        // A section covers its left edge but not its right; negative widths count as 0, and x past
        // the last section gives -1.
        const int right = left + qMax(0, m_sections[i].width);
        if (x >= left && x < right)
            return i;
        left = right;
    }
    return -1;
}

int TKestoHeader::borderAt(int x) const
{
    // The rightmost border in reach wins, so that a section squeezed to nothing can be widened again.
    // The last section ends at the header's edge, which does not move.
    int found = -1;
    int right = 0;
    // Only borders between two sections count. Example: widths 100, 0, 100 put borders 0 and 1
    // both at x 100; border 1 wins, so a drag to the right widens the empty section at the third
    // one's cost.
    for (int i = 0; i + 1 < m_sections.size(); ++i) {
        right += qMax(0, m_sections[i].width);
        if (qAbs(x - right) <= borderGrip)
            found = i;
    }
    return found;
}

void TKestoHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdatePercents();
}

void TKestoHeader::paintEvent(QPaintEvent*)
{
    ensureLaidOut();
    QPainter painter(this);
    int left = 0;
    for (int i = 0; i < m_sections.size(); ++i) {
        const int width = qMax(0, m_sections[i].width);
        QStyleOptionHeader option;
        option.initFrom(this);
        option.rect = QRect(left, 0, width, height());
        // A caption longer than its section keeps its beginning readable.
        option.text = fontMetrics().elidedText(m_sections[i].caption, Qt::ElideRight,
                                               qMax(0, width - 2 * textMargin()));
        option.section = i;
        option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        if (m_sections.size() == 1)
            option.position = QStyleOptionHeader::OnlyOneSection;
        else if (i == 0)
            option.position = QStyleOptionHeader::Beginning;
        else if (i == m_sections.size() - 1)
            option.position = QStyleOptionHeader::End;
        else
            option.position = QStyleOptionHeader::Middle;
        // The dragged section is drawn sunken for as long as the drag lasts.
        if (m_gesture == Gesture::Dragging && i == m_gestureSection)
            option.state |= QStyle::State_Sunken;
        else
            option.state |= QStyle::State_Raised;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
        left += width;
    }
    // Whatever the sections leave uncovered, the whole header when there are none, gets the
    // style's empty header area.
    if (left < width()) {
        QStyleOption rest;
        rest.initFrom(this);
        rest.rect = QRect(left, 0, width() - left, height());
        style()->drawControl(QStyle::CE_HeaderEmptyArea, &rest, &painter, this);
    }
}

void TKestoHeader::mousePressEvent(QMouseEvent* event)
{
    // Resizing and moving need two sections, as one has no border to grab and nowhere to go.
    if (event->button() != Qt::LeftButton || m_sections.size() < 2) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Laid out first so the border positions match what was painted.
    ensureLaidOut();
    const QPoint pos = event->position().toPoint();
    m_pressPos = pos;
    const int border = borderAt(pos.x());
    // A press within reach of a border resizes, even though it also lies inside a section.
    if (border >= 0) {
        m_gesture = Gesture::Resizing;
        m_gestureSection = border;
        // The width at the press is kept so each move sets the width from the total offset rather
        // than step by step.
        m_pressWidth = m_sections[border].width;
        return;
    }
    m_gestureSection = sectionAt(pos.x());
    m_gesture = m_gestureSection >= 0 ? Gesture::Pressed : Gesture::None;
}

void TKestoHeader::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    switch (m_gesture) {
    case Gesture::Resizing:
        // Only pixel widths change while dragging; the shares and hChanged wait for the release.
        setSectionWidth(m_gestureSection, m_pressWidth + pos.x() - m_pressPos.x());
        update();
        return;
    case Gesture::Pressed:
        // A press becomes a drag only after moving the platform's drag distance.
        if ((pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            m_gesture = Gesture::Dragging;
            setCursor(Qt::DragMoveCursor);
            update();
        }
        return;
    case Gesture::Dragging:
        return;
    case Gesture::None:
        if (m_sections.size() >= 2 && borderAt(pos.x()) >= 0)
            setCursor(Qt::SplitHCursor);
        else
            unsetCursor();
        return;
    }
}

void TKestoHeader::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const Gesture gesture = m_gesture;
    const int gestureSection = m_gestureSection;
    // The gesture is cleared before acting, so the following repaint no longer draws the section
    // sunken.
    m_gesture = Gesture::None;
    m_gestureSection = -1;
    unsetCursor();
    const QPoint pos = event->position().toPoint();
    if (gesture == Gesture::Resizing) {
        // Applying the section's current width again commits the live resize: shares follow the
        // widths and hChanged is emitted.
        ResizeSection(gestureSection, m_sections[gestureSection].width);
    } else if (gesture == Gesture::Dragging) {
        // A drop outside the header or on the dragged section only repaints to lift the sunken
        // look; a press that never became a drag does nothing.
        const int target = rect().contains(pos) ? sectionAt(pos.x()) : -1;
        if (target >= 0 && target != gestureSection)
            MoveSection(gestureSection, target);
        else
            update();
    }
}
