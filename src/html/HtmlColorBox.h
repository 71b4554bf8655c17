#pragma once

#include <QPushButton>

namespace html {

// A colour box of the HTML dialogs: it shows only a swatch of its colour (kept as the project files keep
// colours); dropping it down opens the colour dialog preset with that colour, and a chosen colour
// replaces it at once.
class HtmlColorBox : public QPushButton
{
    Q_OBJECT
public:
    explicit HtmlColorBox(QWidget* parent = nullptr);

    quint32 color() const { return m_color; }
    void setColor(quint32 color);

    // The colour dialog; true when a colour was chosen.
    bool choose();

    static quint32 FromQColor(const QColor& color);

signals:
    // A colour chosen in the dialog (not one set by the program).
    void colorChosen(quint32 color);

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;

private:
    quint32 m_color = 0;
};

} // namespace html
