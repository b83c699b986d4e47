#pragma once
// A speed button: a small button with a picture that never takes the
// keyboard focus, drawn with a raised bevel that sinks while it is pressed.
// It carries two glyphs, one for the normal and one for the disabled state.
// A flat speed button shows its bevel only while the mouse is over it.
//
// One press is one click, however it arrives: a screen reader that clicks
// a button may move the mouse there and click, click again when it cannot
// tell whether the pointer moved, and then use the button's press action
// too, all within a few milliseconds. So a mouse press within SamePressMs
// of the button's last click of any kind, and a press action within
// SamePressMs of its last mouse click, are taken as part of that click and
// dropped. Press actions alone are never merged: a reader that presses
// twice means two clicks.

#include <QAbstractButton>
#include <QElapsedTimer>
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

    static constexpr int SamePressMs = 250;

    // The key that clicks the button, as a reader speaks it ("F9"), or
    // empty; the window that binds the key sets it.
    QString keyText() const { return m_keyText; }
    void setKeyText(const QString &text) { m_keyText = text; }

    // An inert button sits on the window without a command of its own in
    // this edition: it looks and clicks as any other and nothing happens.
    // The eye sees that nothing happens; a screen reader is told that the
    // button cannot be used (it is not enabled to the reader, and offers no
    // action), as it is told of a disabled one.
    bool isInert() const { return m_inert; }
    void setInert(bool inert);

    // The press of a screen reader's action: a click, unless the button is
    // disabled or was clicked by the mouse within SamePressMs. Returns
    // whether it clicked.
    bool pressFromReader();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap currentGlyph() const;

    QString m_glyph;
    QPixmap m_normal;
    QPixmap m_disabled;
    qreal m_ratio = 0;
    bool m_flat = false;
    bool m_hover = false;
    bool m_inert = false;
    QString m_keyText;
    // Since the last click of any kind, and the last by the mouse.
    QElapsedTimer m_lastClick;
    QElapsedTimer m_lastMouseClick;
    quint64 m_clicks = 0;
};

} // namespace controls
