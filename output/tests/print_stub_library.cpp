// SPDX-License-Identifier: GPL-3.0-or-later
// Built as libcups.so.2 in a folder of its own: a print library that loads
// but has none of the functions a print job calls, as a broken or foreign
// install would be. Put first on the library path, it shows that the
// program starts without libcups and tells the user there is no printer.
extern "C" {
int tolvane_print_stub_library = 0;
}
