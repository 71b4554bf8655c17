#pragma once

#include "THtmlTextAttr.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;

namespace html {

class HtmlColorBox;

// The controls of one text attribute group: "Color:", "Style:", "Font Size:", "Font Name:" and the
// emphasis boxes. A heading style and a font size exclude each other: choosing one sets the other to
// "Normal". Groups without a colour, an underline or a centring leave those controls out (and those values
// alone when stored).
class TextAttrControls : public QWidget
{
    Q_OBJECT
public:
    enum Part
    {
        Color = 1,
        Underline = 2,
        Centered = 4,
        All = Color | Underline | Centered
    };
    struct Captions
    {
        QString color = QStringLiteral("Color:");
        QString style = QStringLiteral("Style:");
        QString size = QStringLiteral("Font Size:");
        QString font = QStringLiteral("Font Name:");
        QString emphasis = {}; // a caption before the boxes ("Title Attributes:"); empty: none
    };

    // The choice texts of the style and size lists.
    static QStringList StyleChoices();
    static QStringList SizeChoices();

    TextAttrControls(const QString& name, int parts, const Captions& captions, QWidget* parent = nullptr);

    void show(const THtmlTextAttr& attr);
    void store(THtmlTextAttr& attr) const;
    THtmlTextAttr value() const;

    // Further rows go below the group's own ones.
    QGridLayout* grid() const { return m_grid; }

    HtmlColorBox* ColorBox = nullptr;
    QComboBox* StyleBox = nullptr;
    QComboBox* SizeBox = nullptr;
    QComboBox* FontBox = nullptr;
    QCheckBox* BoldCheck = nullptr;
    QCheckBox* ItalicCheck = nullptr;
    QCheckBox* UnderlineCheck = nullptr;
    QCheckBox* CenteredCheck = nullptr;

private:
    QGridLayout* m_grid;
};

// An editable list of the installed screen fonts that takes typed names too.
QComboBox* FontNameBox(const QString& name, QWidget* parent);

} // namespace html
