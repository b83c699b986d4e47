#pragma once
// A panel: a plain rectangle with a one-line caption, an outer bevel and a
// click event. The tape cells and the status line are panels.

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

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    Bevel bevelOuter() const { return m_bevel; }
    void setBevelOuter(Bevel bevel);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_caption;
    Bevel m_bevel = bvRaised;
};

} // namespace controls
