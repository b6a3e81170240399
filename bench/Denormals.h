#pragma once

namespace veld::bench
{

class Table;

// Section 6: time per block of loud input and of the silence right after it, through every
// factory program at 48 kHz. Filter states ringing out towards zero would slow the silence down
// if they sank into denormal numbers; the ratio shows whether they do.
void addDenormalSection(Table& table);

} // namespace veld::bench
