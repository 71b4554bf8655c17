/*
 * Builds and adjusts the widgets of the report and label dialogs: radio-button groups in group
 * boxes, conversions between fonts and style bits or text, a small sheet picture, editable or
 * read-only line edits, and number edits whose keys are filtered. NumberKeys is an event filter
 * owned by its edit. AskTemplateName loops on an input dialog until it gets a usable name or the
 * user cancels.
 */
#include "DialogParts.h"

#include "controls/MessageBoxes.h"
#include "ReportUnits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFont>
#include <QGroupBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

namespace printing {

QButtonGroup* RadioGroup(QWidget* parent, QGroupBox*& box, const QString& title, const QStringList& choices,
                         const QString& hint, const char* name)
{
    // The box owns its layout, the button group and the buttons, so they go with it; the caller
    // gets the box through box.
    box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name) + QStringLiteral("Box"));
    box->setToolTip(hint);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    group->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < choices.size(); ++i) {
        auto* button = new QRadioButton(choices.at(i), box);
        // Each button's id is its position in choices, so the group's checked id is the chosen
        // index.
        group->addButton(button, i);
        layout->addWidget(button);
    }
    return group;
}

void Check(QButtonGroup* group, int id)
{
    // An id without a button checks nothing.
    if (QAbstractButton* button = group->button(id))
        button->setChecked(true);
}

QString FontStyleText(const QFont& font)
{
    QString text;
    if (font.bold())
        text += QStringLiteral("Bold ");
    if (font.italic())
        text += QStringLiteral("Italic ");
    if (font.underline())
        text += QStringLiteral("Underline ");
    // Every style but the last leaves a trailing space, e.g. a bold italic font gives "Bold Italic
    // ".
    if (font.strikeOut())
        text += QStringLiteral("Strikeout");
    return text.isEmpty() ? QStringLiteral("Regular") : text;
}

QFont FontOfStyle(const QString& name, qint32 size, quint8 style)
{
    QFont font(name);
    // Sizes below 1 point become 1.
    font.setPointSize(std::max(1, size));
    font.setBold(style & 1);
    font.setItalic(style & 2);
    font.setUnderline(style & 4);
    font.setStrikeOut(style & 8);
    return font;
}

quint8 StyleOfFont(const QFont& font)
{
    return static_cast<quint8>((font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0) |
                               (font.strikeOut() ? 8 : 0));
}

QPixmap SheetDrawing(QSizeF shape)
{
    // The longer side of the shape is scaled to 40 pixels and centred in a 44 by 44 pixmap; e.g.
    // 8.5 by 11 gives a scale of about 3.64 and a sheet about 30.9 by 40, some 6.5 pixels from the
    // left.
    const double scale = 40 / std::max(shape.width(), shape.height());
    QPixmap pixmap(44, 44);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QRectF sheet((44 - shape.width() * scale) / 2, (44 - shape.height() * scale) / 2,
                       shape.width() * scale, shape.height() * scale);
    painter.fillRect(sheet, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(sheet);
    painter.setPen(Qt::gray);
    // Grey text lines every 4 pixels, 3 pixels in from each side of the sheet.
    for (double y = sheet.top() + 4; y < sheet.bottom() - 3; y += 4)
        painter.drawLine(QPointF(sheet.left() + 3, y), QPointF(sheet.right() - 3, y));
    return pixmap;
}

void SetEditable(QLineEdit* edit, bool editable)
{
    edit->setReadOnly(!editable);
    QPalette colours = edit->palette();
    const QWidget* window = edit->window();
    // An editable edit takes the window's Base colour, a read-only one its Button colour.
    colours.setColor(QPalette::Base, window->palette().color(editable ? QPalette::Base : QPalette::Button));
    edit->setPalette(colours);
}

void NumberKeys::install(QLineEdit* edit, Kind kind)
{
    // The filter is a child of the edit, so Qt deletes it with the edit.
    edit->installEventFilter(new NumberKeys(edit, kind));
}

QLineEdit* NumberEdit(QWidget* parent, const char* name, NumberKeys::Kind kind)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    NumberKeys::install(edit, kind);
    return edit;
}

QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

bool NumberKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys with no text or a non-printable first character pass along with Backspace and the
        // Tab keys, so editing and focus moves still work.
        const bool control = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab ||
                             key->key() == Qt::Key_Backtab || text.isEmpty() || !text.at(0).isPrint();
        const bool allowed =
            control || text.at(0).isDigit() || (m_kind == Measurement && text.at(0) == DecimalSeparator());
        if (!allowed) {
            QApplication::beep();
            // Returning true swallows the key, so the edit never sees it.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QString AskTemplateName(QWidget* parent, const std::function<bool(const QString&)>& nameFree)
{
    for (;;) {
        bool ok = false;
        const QString name =
            QInputDialog::getText(parent, QStringLiteral("Save Report Template"),
                                  QStringLiteral("Enter Report Name:"), QLineEdit::Normal, QString(), &ok);
        // Cancel ends the loop with an empty string.
        if (!ok)
            return {};
        // A name the settings files cannot hold brings the dialog back.
        if (!messages::isStorableText(parent, name))
            continue;
        if (nameFree(name))
            return name;
        // A name in use is reported and the dialog opens again.
        messages::information(parent, QString::fromLatin1(NameInUseMessage));
    }
}

} // namespace printing
