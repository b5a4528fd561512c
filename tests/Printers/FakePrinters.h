/*
 * Installs a fake print back end in the constructor and sets it to null in the destructor,
 * clearing SystemPrinter both times so that no selected printer crosses from one test into the
 * next.
 */
#pragma once

#include <memory>

#include "Platform/Print/FakePrinterBackend.h"
#include "Platform/Print/SystemPrinter.h"

// Installs a fake printing system for the life of the object.
class FakePrinters {
public:
    FakePrinters()
    {
        auto backend = std::make_unique<Print::FakePrinterBackend>();
        // Taken before ownership moves into SetBackend; add, addPrinter and setDefault reach the
        // back end through this pointer afterwards, without owning it.
        fake = backend.get();
        Print::SetBackend(std::move(backend));
        Print::SystemPrinter::Instance().Clear();
    }
    ~FakePrinters()
    {
        Print::SetBackend(nullptr);
        Print::SystemPrinter::Instance().Clear();
    }

    // A printer with bins and papers given as name/number pairs.
    void add(const QString &name, const QList<std::pair<QString, int>> &bins, const QList<std::pair<QString, int>> &papers = {})
    {
        Print::FakePrinterBackend::Printer printer;
        printer.entry = {QStringLiteral("Fake driver"), name, QStringLiteral("file:///dev/null")};
        printer.bins = capability(bins);
        printer.papers = capability(papers);
        fake->addPrinter(printer);
    }
    void addPrinter(const Print::FakePrinterBackend::Printer &printer) { fake->addPrinter(printer); }
    void setDefault(const QString &name) { fake->setDefaultPrinterName(name); }

    // Builds parallel lists: index i holds the name, number, key and size of one entry. A test can
    // shorten one list to play a faulty driver.
    static Print::DeviceCapability capability(const QList<std::pair<QString, int>> &entries)
    {
        Print::DeviceCapability result;
        for (const auto &[name, number] : entries) {
            result.names << name;
            result.numbers << number;
            result.keys << name.toLower();
            // Bins and papers alike get this one size, which the paper test expects back from
            // GetPaperInfo.
            result.sizes << QSize(2159, 2794);
        }
        return result;
    }

    Print::FakePrinterBackend *fake;
};
