/*
 * An attachment field that holds a file path but shows only its last component. The user cannot
 * type into it: the path changes only through setText from takeAttachedFile, which a locked field
 * refuses, or through the menu's Clear. The button and the menu's Set/Run both emit
 * attachmentDialogRequested and leave the dialog to outside code. The font and colour items are
 * forwarded as signals.
 */
#include "TMultiMediaEdit.h"

#include "controls/HelpPages.h"

#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

constexpr int attachmentHelpContext = 36;
// The edit's own inner margin around its text.
constexpr int textMargin = 2;

} // namespace

TMultiMediaEdit::TMultiMediaEdit(QWidget* parent) : TMyBtnEdit(parent)
{
    setAutoSelect(false);
    setLockWhenDisabled(true);
    // Nothing may change the path but the dialog and the menu.
    setReadOnly(true);
    setToolTip(QStringLiteral("Attachment Field - see help for more information"));
    setButtonHint(QStringLiteral("Click Here To Set/Run the Attachment"));

    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("Clear"), this, [this] { clear(); });
    menu->addAction(QStringLiteral("Set/Run"), this, [this] { buttonClick(); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Set Font..."), this, &TMultiMediaEdit::fontRequested);
    menu->addAction(QStringLiteral("Set Color..."), this, &TMultiMediaEdit::colorRequested);
    menu->addSeparator();
    menu->addAction(QStringLiteral("&Help"), this, [] { help::showContext(attachmentHelpContext); });
    setPopupMenu(menu);
    // paintEvent draws a name derived from the text rather than the text itself, so every text
    // change must trigger a repaint.
    connect(this, &QLineEdit::textChanged, this, qOverload<>(&QWidget::update));
}

QString TMultiMediaEdit::shownName() const
{
    const QString path = text();
    // The later of the last '/' and the last '\' is taken, so both separators count. For
    // "C:\docs/a.pdf" they sit at 7 and 2, which gives "a.pdf". With neither present the index is
    // -1 and mid(0) returns the whole path.
    const qsizetype delimiter =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(delimiter + 1);
}

bool TMultiMediaEdit::takeAttachedFile(const QString& file)
{
    // Returns false so the caller knows the path was not taken.
    if (isLocked())
        return false;
    setText(file);
    return true;
}

bool TMultiMediaEdit::isValidChar(QChar) const
{
    // Every character is refused, which keeps typing out of the field along with the read-only
    // flag.
    return false;
}

void TMultiMediaEdit::buttonClick()
{
    emit attachmentDialogRequested();
}

// Replaces the line edit's own painting entirely: the frame panel is drawn first, then the file
// name, elided at the right to fit the content width.
void TMultiMediaEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect area = style()
                           ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                           .marginsRemoved(textMargins())
                           .adjusted(textMargin, 0, -textMargin, 0);
    // A disabled field takes the disabled palette's text colour.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    // visualAlignment turns leading and trailing into left and right under right-to-left layouts.
    // Only the horizontal part is kept, and the text is always centred vertically.
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    painter.drawText(area, static_cast<int>(horizontal | Qt::AlignVCenter),
                     fontMetrics().elidedText(shownName(), Qt::ElideRight, area.width()));
}
