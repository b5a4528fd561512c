#include "OfficeMasterData.h"

#include <QDir>
#include <QFile>

namespace OfficeMasterData {

namespace {

QString write(const QString &path, const char *text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
    return path;
}

} // namespace

Files Write(const QString &folder)
{
    QDir().mkpath(folder);
    const QDir dir(folder);
    Files files;
    // Two taxes on the invoice amount, and a levy by net weight on rip rap (per ton, the site's
    // invoice unit, as the prices are).
    files.taxes = write(dir.filePath(QStringLiteral("taxes.csv")),
                        "tax_id,description,rate,type,tag\n"
                        "GST,Goods and Services Tax,0.05,0,0\n"
                        "PST,Provincial Sales Tax,0.07,0,0\n"
                        "AGL,Aggregate levy,0.40,1,0\n");
    files.customers = write(dir.filePath(QStringLiteral("customers.csv")),
                            "customer_id,name,addr1,city,province,postal_code,payment_terms,material_taxes_payable\n"
                            "C100,Gravel Works Ltd,12 Quarry Road,Millbrook,ON,K0L 2L0,30,;3:GST3:PST\n"
                            "C200,Hillside Paving Inc,400 Ridge Street,Peterborough,ON,K9J 3Z1,30,;3:GST3:PST\n"
                            "C300,Northern Rail Contracting,8 Station Lane,Lindsay,ON,K9V 4R5,2,;3:GST\n");
    files.materials = write(dir.filePath(QStringLiteral("materials.csv")),
                            "material_code,description,unit_price,taxes_payable\n"
                            "GRAVEL,Crushed gravel 3/4 in,19.00,;3:GST3:PST\n"
                            "SAND,Washed concrete sand,15.00,;3:GST3:PST\n"
                            "RIPRAP,Rip rap 6 to 12 in,25.00,;3:GST3:PST3:AGL\n");
    // Each truck hauls for one customer's order and brings its order and material to the ticket:
    // the file names them (and the tare) as the old system lists them, without this program's
    // total tare or recall flags.
    files.trucks = write(dir.filePath(QStringLiteral("trucks.csv")),
                         "truck_id,tare,customer_id,contract_id,contract_item,description\n"
                         "T101,14000,C100,O100,GRAVEL,Tandem dump 101\n"
                         "T102,16500,C100,O100,SAND,Tri-axle 102\n"
                         "T201,14200,C200,O200,GRAVEL,Tandem dump 201\n"
                         "T202,28400,C200,O200,RIPRAP,Tractor trailer 202\n"
                         "T301,13800,C300,O300,GRAVEL,Tandem dump 301\n");
    files.ordersFolder = dir.filePath(QStringLiteral("orders"));
    QDir().mkpath(files.ordersFolder);
    const QDir orders(files.ordersFolder);
    write(orders.filePath(QStringLiteral("Order Table.csv")),
          "customer_id,contract_id,description,purchase_order,material_taxes_payable\n"
          "C100,O100,Millbrook subdivision,PO-4410,;3:GST3:PST\n"
          "C200,O200,Highway 7 resurfacing,PO-7781,;3:GST3:PST\n"
          "C300,O300,Lindsay yard ballast,PO-0093,;3:GST\n");
    // The orders' own prices, below the list prices for the paving contract, which lists its
    // gravel on two items (the trucks bring the first; each ticket is billed on its own item,
    // once); the cash customer pays no provincial tax.
    write(orders.filePath(QStringLiteral("Item Table.csv")),
          "contract_id,item,material_code,description,unit_price,taxes_payable\n"
          "O100,GRAVEL,GRAVEL,Crushed gravel 3/4 in,19.00,;3:GST3:PST\n"
          "O100,SAND,SAND,Washed concrete sand,15.00,;3:GST3:PST\n"
          "O200,GRAVEL,GRAVEL,Crushed gravel 3/4 in,18.00,;3:GST3:PST\n"
          "O200,SAND,SAND,Washed concrete sand,14.00,;3:GST3:PST\n"
          "O200,RIPRAP,RIPRAP,Rip rap 6 to 12 in,25.00,;3:GST3:PST3:AGL\n"
          "O300,GRAVEL,GRAVEL,Crushed gravel 3/4 in,19.00,;3:GST\n"
          "O300,RIPRAP,RIPRAP,Rip rap 6 to 12 in,26.00,;3:GST3:AGL\n"
          "O200,GRAVEL-NIGHT,GRAVEL,Crushed gravel 3/4 in at night,21.50,;3:GST3:PST\n");
    return files;
}

const QList<Load> &Loads()
{
    static const QList<Load> loads{
        {QStringLiteral("T101"), 14020, 36040}, {QStringLiteral("T102"), 16480, 41300}, {QStringLiteral("T201"), 14180, 37560},
        {QStringLiteral("T202"), 28420, 71900}, {QStringLiteral("T301"), 13820, 35240}, {QStringLiteral("T101"), 0, 35880},
        {QStringLiteral("T201"), 14200, 38020}, {QStringLiteral("T102"), 0, 40960}, {QStringLiteral("T301"), 0, 36100},
        {QStringLiteral("T202"), 28380, 70040},
    };
    return loads;
}

int StoredTare(const QString &truck)
{
    static const QHash<QString, int> tares{{QStringLiteral("T101"), 14000}, {QStringLiteral("T102"), 16500}, {QStringLiteral("T201"), 14200},
                                           {QStringLiteral("T202"), 28400}, {QStringLiteral("T301"), 13800}};
    return tares.value(truck);
}

} // namespace OfficeMasterData
