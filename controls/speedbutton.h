#pragma once
// A speed button: a small button with a picture that never takes the
// keyboard focus, drawn with a raised bevel that sinks while it is pressed.
// It carries two glyphs, one for the normal and one for the disabled state.
// A flat speed button shows its bevel only while the mouse is over it.

#include <QAbstractButton>
#include <QPixmap>

namespace controls {

class SpeedButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString glyph READ glyph WRITE setGlyph)
    Q_PROPERTY(bool flat READ isFlat WRITE setFlat)

public:
    explicit SpeedButton(QWidget *parent = nullptr);

    // The name of the glyph pair in the resources: ":/glyphs/NAME.svg" and
    // ":/glyphs/NAME-disabled.svg".
    QString glyph() const { return m_glyph; }
    void setGlyph(const QString &name);

    bool isFlat() const { return m_flat; }
    void setFlat(bool flat);

    QSize sizeHint() const override { return {25, 24}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QPixmap currentGlyph() const;

    QString m_glyph;
    QPixmap m_normal;
    QPixmap m_disabled;
    qreal m_ratio = 0;
    bool m_flat = false;
    bool m_hover = false;
};

} // namespace controls
