#pragma once

// The axis labels keep the sizes of the window's design whatever the face is: a text wider than
// its label is set smaller by the fitted-text rule instead of being cut off.

#include "platform/fitted_text.h"

namespace multi_panel {

// An axis label of `sizeMm`: plain text in `colour`, aligned as given and centred vertically.
platform::FittedLabel* makeAxisLabel(QWidget* parent, const QString& name, const QColor& colour,
                                     Qt::Alignment alignment, const QSizeF& sizeMm);

} // namespace multi_panel
