#pragma once

#include <QString>

namespace single_panel {

// The number a typed or received text begins with once its first "," or "." is a ".".
double normalisedNumber(const QString& text);

// The value in single precision, as the panel's limits are held. Values beyond the float range
// become +-infinity (a plain conversion would be undefined), so they fail every range test
// against a finite limit.
float toSingle(double value);

} // namespace single_panel
