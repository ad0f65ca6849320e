// The solver shell's reader of the MPS format, fixed and free alike: one
// pass over the file, line by line in blocks, into a new Model.
//
// Fields are the words of a line between blanks, so free files are read as
// they are and fixed files too wherever their names hold no blanks. A line
// that does not read so and fits the fixed columns (fields in columns 2-3,
// 5-12, 15-22, 25-36, 40-47 and 50-61, nothing between them) is read by
// those columns, names with blanks and all, and from then on every line of
// the file that fits them is read by them first; a line that reads neither
// way is refused as its words read. What fixed files leave blank may be left
// out: the set names of RHS, RANGES and BOUNDS lines, where the count of the
// line's fields tells, and a COLUMNS line's column, which then is the one
// before. A field after the first that starts with '$' begins a comment, as
// in fixed files.
//
// What it takes: NAME; OBJSENSE (MAX, MAXIMIZE, MIN, MINIMIZE, on the
// section's line or the next); ROWS (N, E, L, G: the first N row is the
// objective, later ones are free rows that are dropped, with a warning);
// COLUMNS with 'MARKER' lines between 'INTORG' and 'INTEND' for integer
// columns (an INTORG that the section leaves open marks the columns up to
// its end, with a warning), which get bounds [0, 1] when no BOUNDS line
// names them, [0, +inf) until a bound says otherwise when one does; RHS (on
// the objective row, minus the objective's constant); RANGES (on G rows
// [rhs, rhs + |R|], on L rows [rhs - |R|, rhs], on E rows by the sign of R);
// BOUNDS UP, LO, FX, FR, MI, PL, BV, LI, UI, SC and SI (a negative UP or UI
// on a column that has no lower bound yet makes its lower bound minus
// infinity, with a warning; SC makes the column semi-continuous, SI and SC
// between markers semi-integer, with the value as its upper bound); SOS with
// sets "S1 SOS name" or "S2 SOS name" followed by "column weight" lines (a
// column without a weight weighs its place in the set); ENDATA. Of RHS,
// RANGES and BOUNDS only the first vector (set name) is read; the lines of
// any other are ignored, with one warning for each. A column has at most
// one entry in each row, and a row at most one value in RHS and one in
// RANGES: a second is refused. Entries that are 0 are dropped. Quadratic
// terms, after COLUMNS, as "column column value" lines: the objective is
// c'x + x'Qx / 2, and QUADOBJ gives one triangle of Q (a product of two
// columns once, in either order), QMATRIX all of Q (each product twice),
// QSECTION followed by the objective's name one triangle, as the files that
// use it do; "QCMATRIX row", once for each row, gives all of the Q of the
// row's x'Qx; the entries of one pair add up. The sections of cones
// (CSECTION) and of indicator constraints (INDICATORS) are refused by name.
// Lines starting with '*' are comments. Bounds, right-hand sides and ranges
// of magnitude 1e20 or more are infinite, as in the LP reader, so a model
// written in either format reads back the same from the other; other
// numbers beyond the range of a double are refused. Every row and column
// has its name from the file (row_unnamed is false throughout).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mipshell/model/model.h"

namespace mipshell {

// Reads the MPS file at `path` into a new model whose file_name is `path` as
// given. Throws a file_error ("<path>: cannot open: <reason>" or "<path>:
// cannot read: <reason>") when the file cannot be read, is not a regular
// file, is malformed ("line L, field F: <reason>"), ends before ENDATA
// ("line N: the file ends without the section 'ENDATA'; it may be cut
// short"), or does not fit in memory. Warnings (dropped free rows, negative
// upper bounds that remove a lower bound, ignored ranges and vectors, empty
// ranges, an INTORG left open) are appended to `warnings` as "line N: text".
Model read_mps(const std::string& path, std::vector<std::string>* warnings = nullptr);

// The same from `text` already in memory; `file_name` names it in messages and
// becomes the model's file_name.
Model parse_mps(std::string_view text, const std::string& file_name,
                std::vector<std::string>* warnings = nullptr);

}  // namespace mipshell
