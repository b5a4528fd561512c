#pragma once

class QLocale;

namespace Data {
class Dataset;
}

// The labels of the address columns "province" and "postal_code" follow the computer's default
// locale: "State" and "Zip Code" in the United States, "Province" with "Code postal" or "Postal
// Code" in French and English Canada; elsewhere the general "Province/State" and "Postal/Zip
// Code". The module's label files are read afterwards and win over all of these.
namespace AddressLabels {

// The locale's Windows identifier as the label rule knows it (1033, 3084, 4105), else 0.
int LocaleId(const QLocale &locale);
// Labels the two fields after the program's default locale; a missing field raises, since
// every address query must return both.
void Apply(Data::Dataset *dataset);

} // namespace AddressLabels
