# SPDX-License-Identifier: GPL-3.0-or-later
"""Where the program's windows and controls stand and what they are called:
pixels at 96 dpi, twips / 15.
"""


# Geometry of the windows, in pixels at 96 dpi (twips / 15).
MAIN_POS = (35, 47)
MAIN_SIZE = (575, 390)
SPLASH_SIZE = (464, 198)
# Where each window's outer frame stands on the screen: twips / 15.
INPUT_POS = (200, 101)     # 3000, 1515
OPTIONS_POS = (107, 97)    # 1605, 1455
TABLE_POS = (111, 106)     # 1665, 1590
ABOUT_POS = (145, 139)     # 2175, 2085
SPLASH_POS = (85, 131)     # 1275, 1965
BUTTON_WIDTH = 52
BUTTON_TOP = 5  # (840 - 690) / 2 twips
BUTTON_HEIGHT = 46
BUTTONS = ["Trial", "Input", "Interpret", "Validate", "Print", "Copy", "About",
           "Options", "Q & A", "Table", "Exit"]
BARE_BACKGROUND = (100, 80)  # below the toolbar, above the status box, left of the panel
INPUT_TITLE = "Acid-Base Input"
ABOUT_TITLE = "About "
OPTIONS_TITLE = "Options"
TABLE_TITLE = "Compensation for Acid-Base disorders"
INPUT_OK = (56, 188)     # Command1: 240, 2640; 1215 x 375 twips
INPUT_PCO2_RIGHT = (89, 152)  # hsbpCO2's right arrow: 240, 2160; 1215 x 255
OPTIONS_OK = (60, 180)   # Command1: 240, 2520; 1335 x 375
OPTIONS_EXAMS = (380, 64)  # Examshsb: 5040, 840; 1335 x 255
TABLE_OK = (260, 212)    # Command3: 3240, 3000; 1335 x 375
TABLE_DEFAULT = (260, 164)  # Command2: 3240, 2280; 1335 x 375
MAP_TITLE = "Acid-Base Map"
LABEL8_TOP = (40, 118)   # the status box's heading: Label8 at 120, 1680 twips
# What a window manager offers on every framed window, whatever the window's
# Motif hints ask. Openbox keeps its minimise button on every normal and
# dialog window on purpose ("dont let mwm hints kill any buttons"); the hints
# that ask for none are checked all the same.
WM_OFFERS_ANYWAY = {"openbox": {"MINIMIZE"}}
