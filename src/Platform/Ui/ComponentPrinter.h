#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "Platform/Ui/GridPrintLink.h"

namespace Ui {

class Grid;

// Keeps the report links of the components a screen prints, one of them current.
class ComponentPrinter : public QObject {
    Q_OBJECT
public:
    explicit ComponentPrinter(QObject *parent = nullptr) : QObject(parent) {}

    QString printTitle;

    GridPrintLink *addLink(Grid *grid);
    void removeAllLinks();
    int linkCount() const { return int(m_links.size()); }
    GridPrintLink *currentLink() const { return m_current; }
    void setCurrentLink(GridPrintLink *link) { m_current = link; }

private:
    std::vector<std::unique_ptr<GridPrintLink>> m_links;
    GridPrintLink *m_current = nullptr;
};

} // namespace Ui
