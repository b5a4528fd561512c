#pragma once

#include <QString>

// One line of a cash sale (material or delivery), or the sums of both lines: a plain record
// that the cash-sale window fills, all zeros and empty texts until then.
struct TVdCashSaleItem {
    double Quantity = 0.0;
    double MinimumCharge = 0.0;
    double AdditionalFee = 0.0;
    double PctDiscount = 0.0;
    double UnitPriceDiscount = 0.0;
    double UnitPrice = 0.0;
    double Amount = 0.0;
    double DiscountedUnitPrice = 0.0;
    double Total = 0.0;
    double PctSurcharge = 0.0;
    double GrandTotal = 0.0;
    double Tax = 0.0;
    QString UnitLabel;
    QString TaxDetails;
    QString PaymentDetails;
};
