#pragma once

#include "controls/MenuItems.h"
#include "FieldInfo.h"

#include <QList>
#include <QString>
#include <QWidget>

class QMenu;

// The column header of the record list. Each section names a record field by its caption; the record
// buttons take one text column per section, with the section's borders. The sections always fill the
// header: each keeps its share of the width, so that a wider or narrower header (the window or the
// splitter moved) scales them all.
//
// The user resizes a section at a border between two sections (within 4 pixels; the neighbour gives or
// takes the width), drags a section elsewhere to move it, and inserts and removes fields through the
// pop-up menu. hChanged() follows every change, a new width of the header included.
class TKestoHeader : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int helpContext READ helpContext WRITE setHelpContext)

public:
    struct Section
    {
        QString caption;
        int width = 0;       // pixels
        int fieldIndex = -1; // position of the caption in the caption list; -1 when it names no field
        int percent = 0;     // of the header's width, rounded
        double share = 0;    // of the header's width, exact: the width follows from it
    };

    static constexpr int minimumSectionWidth = 4;
    static constexpr int borderGrip = 4;

    explicit TKestoHeader(QWidget* parent = nullptr);

    int helpContext() const { return m_helpContext; }
    void setHelpContext(int context) { m_helpContext = context; }

    // The record fields, in field order: the captions the sections are matched against (a caption the
    // form was designed with still finds its field), and the fields the menu can insert (no memo or
    // picture fields). Set before loading a layout.
    void setFields(const controls::FieldList& fields);
    const controls::FieldList& fields() const { return m_fields; }
    void setTemplates(const controls::TemplateHooks& hooks) { m_templates = hooks; }

    // The layout file ("header.dat" and the header templates): list-begin, per section its caption
    // (string) and width (integer), list-end. Loading replaces the sections, which then fill the header
    // in the proportions of the stored widths: a missing or damaged file keeps the sections read whole,
    // and when none result the first two fields are shown, in the proportion of their captions' widths
    // (a caption longer than its section ends in an ellipsis); the answer says whether
    // the file was read through (a header template that could not be read is reported, "header.dat" is
    // not). Saving writes the widths of the header's width and throws settings::StreamError when the
    // file cannot be written.
    bool LoadFromFile(const QString& path);
    void SaveToFile(const QString& path) const;

    // Widths and percentages are those of the header's current width, also before it was shown.
    int sectionCount() const { return static_cast<int>(m_sections.size()); }
    const Section& section(int index) const;
    const QList<Section>& sections() const;
    int SectionPercent(int index) const;

    // Every section takes the caption its field has in the new caption list; widths stay.
    void RefreshCaptions(const QStringList& captions);
    // Lays the sections out over the header's current width, recomputes the percentages and emits
    // hChanged(); a resize of the header does it by itself.
    void UpdatePercents();

    // What the menu and the mouse do; each ends with UpdatePercents(). A new section goes to the right
    // end with half the width of the nearest section from there that is at least 20 pixels wide (of the
    // widest when none is). A removed section's width goes to its left neighbour (the first one's to the
    // right). A resized section takes the width from its right neighbour (the last one from its left),
    // neither left narrower than 4 pixels. The last section is never removed.
    void InsertField(int fieldIndex);
    void RemoveField(const QString& caption);
    void MoveSection(int from, int to);
    void ResizeSection(int index, int width);

    QMenu* popupMenu() const { return m_menu; }
    void showPopupMenu(const QPoint& globalPos);

    QSize sizeHint() const override;

signals:
    void hChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum class Gesture
    {
        None,
        Resizing,
        Pressed, // on a section, not yet moved far enough to be a drag
        Dragging
    };

    int textMargin() const;
    int captionWidth(const QString& caption) const;
    int sectionAt(int x) const;
    int borderAt(int x) const;
    void lookUpFieldIndexes();
    void fillMenu();
    int takeRoomForNewSection();
    // The width of one section, its neighbour giving or taking the difference; nothing is signalled.
    void setSectionWidth(int index, int width);
    // The shares from the pixel widths, then the widths from the shares for the header's width.
    void sharesFromWidths();
    void ensureLaidOut() const;
    void layOutSections() const;

    controls::FieldList m_fields;
    controls::TemplateHooks m_templates;
    mutable QList<Section> m_sections;
    mutable int m_laidOutWidth = -1;
    QMenu* m_menu = nullptr;
    int m_helpContext = 0;

    Gesture m_gesture = Gesture::None;
    int m_gestureSection = -1;
    QPoint m_pressPos;
    int m_pressWidth = 0;
};
