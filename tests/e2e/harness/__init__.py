# SPDX-License-Identifier: GPL-3.0-or-later
"""What a session of the real program runs on: the steps, the processes, the
X server, AT-SPI, a private CUPS queue and the program itself."""
