#pragma once
// A panel: a plain rectangle in the window's face colour with a one-line
// caption, an outer bevel and a click event. The tape cells and the status
// line are panels.
//
// A timed run changes the captions up to a thousand times a second, so a
// panel keeps its drawing (face, bevel and caption) as a pixmap, shared
// between panels that look alike, and repaints only when its caption, bevel,
// size, font or colours change. A change repaints at once; further changes
// within the same frame (about 16 ms) are shown together at its end, so a
// fast run repaints about as often as a screen can show, not once a step.
//
// A screen reader reads a panel as a label (or the role given to it) named
// by its accessible name, or by its caption where it has none; a caption
// change is announced only in that case, so that an owner that changes the
// caption often and names the panel itself decides how often to tell.

#include <QAccessible>
#include <QPixmap>
#include <QWidget>

namespace controls {

class Panel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(Bevel bevelOuter READ bevelOuter WRITE setBevelOuter)

public:
    enum Bevel { bvNone, bvRaised, bvLowered };
    Q_ENUM(Bevel)

    explicit Panel(QWidget *parent = nullptr);
    ~Panel() override;

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    Bevel bevelOuter() const { return m_bevel; }
    void setBevelOuter(Bevel bevel);

    // Draws the panel as it looks, without any cache: the face, the bevel
    // and the caption centred inside the bevel.
    void drawPanel(QPainter &painter) const;

    QAccessible::Role accessibleRole() const { return m_role; }
    void setAccessibleRole(QAccessible::Role role) { m_role = role; }

    // Whether anything listens to the click, and the click itself as the
    // mouse gives it (a screen reader's press).
    bool isClickable() const;
    void click();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void changed();
    QPixmap drawing() const;

    QString m_caption;
    Bevel m_bevel = bvRaised;
    QAccessible::Role m_role = QAccessible::StaticText;
    mutable QPixmap m_drawing; // null when out of date
};

} // namespace controls
