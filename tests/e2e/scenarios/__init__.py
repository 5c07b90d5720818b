# SPDX-License-Identifier: GPL-3.0-or-later
"""The scenarios of a user's session, one module per window or command. Each
module's class is mixed into the session (user_session.py), so a scenario
reaches the program as self.program and the checks as self.suite."""
