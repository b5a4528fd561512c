#pragma once

#include <QPointer>
#include <QSet>
#include <QWidget>

class QLabel;
class QToolButton;

namespace Data {
class DataSource;
}

namespace Ui {

// A record navigator over a data source: move, insert, delete, post and cancel, with an info
// panel that tells the current record and the record count.
class DBNavigator : public QWidget {
    Q_OBJECT
public:
    enum class Button { First, PriorPage, Prior, Next, NextPage, Last, Insert, Delete, Edit, Post, Cancel, Refresh,
                        SaveBookmark, GotoBookmark, Filter };

    explicit DBNavigator(QWidget *parent = nullptr);
    Data::DataSource *dataSource() const { return m_source; }
    void setDataSource(Data::DataSource *source);
    void setButtonVisible(Button button, bool visible);
    bool isButtonVisible(Button button) const;
    void setInfoPanelVisible(bool visible);
    QString infoText() const;
    void click(Button button);

private:
    void update();
    QPointer<Data::DataSource> m_source;
    QHash<Button, QToolButton *> m_buttons;
    QLabel *m_info;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace Ui
