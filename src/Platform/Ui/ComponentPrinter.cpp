#include "Platform/Ui/ComponentPrinter.h"

namespace Ui {

GridPrintLink *ComponentPrinter::addLink(Grid *grid)
{
    m_links.push_back(std::make_unique<GridPrintLink>(grid));
    return m_links.back().get();
}

void ComponentPrinter::removeAllLinks()
{
    m_current = nullptr;
    m_links.clear();
}

} // namespace Ui
