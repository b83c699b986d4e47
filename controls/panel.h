#pragma once
// A panel: a plain rectangle in the window's face colour with a one-line
// caption, an outer bevel and a click event. The tape cells and the status
// line are panels.
//
// A timed run changes the captions up to a thousand times a second, so
// changes of caption, bevel and blankness are shown in frames: everything
// changed by one handler appears together in the next paint, and the
// changes within the following 16 ms appear together at that frame's end.
// A fast run thus repaints about as often as a screen can show, not once a
// step, and every frame on screen shows all the panels as they were at one
// moment. A panel keeps no picture of itself: it draws its face, bevel and
// caption when painted, which costs less than keeping and copying one.
//
// A blank panel draws nothing and takes no mouse events: it looks and
// behaves as if it were hidden, without going through showing and hiding a
// window (which on X asks the server for the pointer and waits).
//
// A screen reader reads a panel as a label (or the role given to it) named
// by its accessible name, or by its caption where it has none; a caption
// change is announced only in that case, so that an owner that changes the
// caption often and names the panel itself decides how often to tell.

#include <QAccessible>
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

    bool isBlank() const { return m_blank; }
    void setBlank(bool blank);

    // Draws the panel as it is set (caption, bevel), without any cache: the
    // face, the bevel and the caption centred inside the bevel.
    void drawPanel(QPainter &painter) const;

    QAccessible::Role accessibleRole() const { return m_role; }
    void setAccessibleRole(QAccessible::Role role) { m_role = role; }

    // Whether anything listens to the click, and the click itself as the
    // mouse gives it (a screen reader's press).
    bool isClickable() const;
    void click();

    // Shows the caption, bevel and blankness as they are set now (the
    // frames call it for every panel of a frame at once).
    void showChanges();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Look {
        QString caption;
        Bevel bevel = bvRaised;
        bool blank = false;
    };

    void changed();
    void draw(QPainter &painter, const Look &look) const;

    QString m_caption;
    Bevel m_bevel = bvRaised;
    QAccessible::Role m_role = QAccessible::StaticText;
    bool m_blank = false;
    // What the screen shows: the look at the last frame that showed changes.
    Look m_shown;
};

} // namespace controls
