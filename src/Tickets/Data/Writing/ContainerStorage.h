#pragma once

#include <QByteArray>

namespace Data {
class MemTable;
}

// The containers of a weighed-in load travel in its container_data in the dataset layer's XML
// storage form (a memory table with description, tare, qty and total), which every computer of
// the site reads: the weighed-in module's own container view and the weighing screens.
namespace ContainerStorage {

// The table's rows as that XML document.
QByteArray ToXml(Data::MemTable &containers);
// Replaces the table by the document's rows; raises when the document cannot be read.
void Load(Data::MemTable &containers, const QByteArray &xml);

} // namespace ContainerStorage
