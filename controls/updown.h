#pragma once
// An up-down control bound to a single-line edit, its buddy. It keeps a
// position of its own, which only its arrows change (clicks and the buddy's
// Up and Down keys), and writes that position into the buddy. Typing into the buddy never changes the position: the
// program reads the buddy's text, and associating the buddy again puts the
// position back into it.

#include <QWidget>

class QLineEdit;
class QTimer;

namespace controls {

class UpDown : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int min READ min WRITE setMin)
    Q_PROPERTY(int max READ max WRITE setMax)
    Q_PROPERTY(int increment READ increment WRITE setIncrement)
    Q_PROPERTY(int position READ position WRITE setPosition)

public:
    explicit UpDown(QWidget *parent = nullptr);

    int min() const { return m_min; }
    void setMin(int min) { m_min = min; }
    int max() const { return m_max; }
    void setMax(int max) { m_max = max; }
    int increment() const { return m_increment; }
    void setIncrement(int increment) { m_increment = increment; }
    int position() const { return m_position; }
    // Also writes the position into the buddy.
    void setPosition(int position);

    // Binds the buddy and writes the position into it.
    void setAssociate(QLineEdit *buddy);

    // One arrow step: up (+1) or down (-1) by the increment, held within
    // min and max (no wrap).
    void stepBy(int direction);

    QSize sizeHint() const override { return {14, 23}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void writeBuddy();

    int m_min = 0;
    int m_max = 100;
    int m_increment = 1;
    int m_position = 0;
    QLineEdit *m_buddy = nullptr;
    int m_pressed = 0; // +1 upper arrow, -1 lower arrow, 0 none
    QTimer *m_repeat;
};

} // namespace controls
