#pragma once

#include <QList>
#include <QString>

// The master data of the office road as a site keeps it in CSV files: taxes, three customers
// with their tax rates and payment terms, five trucks with stored tares that carry their
// customer, order and material, three materials with prices (rip rap levied by net weight), and
// the three customers' orders with priced, taxed items, one of them listing a material twice. The files are read by the record editors' "Import Table..." and the
// order editor's "Import Orders...", as an office moves its lists from another system.
namespace OfficeMasterData {

struct Files {
    QString taxes, customers, materials, trucks;
    QString ordersFolder; // "Order Table.csv" and "Item Table.csv"
};
Files Write(const QString &folder);

// How many rows each file holds.
inline constexpr int TaxCount = 3, CustomerCount = 3, MaterialCount = 3, TruckCount = 5, OrderCount = 3, OrderItemCount = 8;

// The customers that pay in 30 days (posted together) and the one that pays cash (posted alone).
inline const QStringList Net30Customers{QStringLiteral("C100"), QStringLiteral("C200")};
inline const QString CashCustomer = QStringLiteral("C300");
inline constexpr int Net30Code = 30;

// One load of the day: the truck, what the scale reads empty (0: the stored tare, one pass) and
// loaded.
struct Load {
    QString truck;
    int emptyWeight;
    int loadedWeight;
    bool onePass() const { return emptyWeight == 0; }
};
// Ten loads: seven weighed in and out, three in one pass on the truck's stored tare.
const QList<Load> &Loads();
// The stored tare of a truck.
int StoredTare(const QString &truck);

// The load that the office corrects: its index in Loads(), the material it really carried and the
// gross weight of the loader's slip.
inline constexpr int CorrectedLoad = 8;
inline const QString CorrectedMaterial = QStringLiteral("RIPRAP");
inline constexpr int CorrectedGross = 35100;

} // namespace OfficeMasterData
