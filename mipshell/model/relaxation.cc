/*
 * Relaxes a copy of the model, widening semi-continuous ranges before the column's kind is
 * overwritten.
 */
#include "mipshell/model/relaxation.h"

#include <algorithm>

namespace mipshell {

Model lp_relaxation(const Model& m) {
  Model relaxed = m;
  for (std::size_t j = 0; j < relaxed.column_kind.size(); ++j) {
    const ColumnKind kind = relaxed.column_kind[j];
    if (kind == ColumnKind::semi_continuous || kind == ColumnKind::semi_integer) {
      // Such a column may also be 0, so [2, 5] becomes [0, 5] and [-4, -1] becomes [-4, 0].
      relaxed.column_lower[j] = std::min(0.0, relaxed.column_lower[j]);
      relaxed.column_upper[j] = std::max(0.0, relaxed.column_upper[j]);
    }
    relaxed.column_kind[j] = ColumnKind::continuous;
  }
  relaxed.sos.clear();
  relaxed.indicators.clear();
  return relaxed;
}

}  // namespace mipshell
