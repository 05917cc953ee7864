"""The documents and texts that the command tests and the soak both use.

Points are decimal texts, each read as the nearest float by whoever
computes with them.
"""

# The warning the plug-in shows when nothing is selected.
WARNING = "頂点を1つ以上選択してください。"

# An object whose coordinates span magnitudes and signs: the command tests'
# typed request moves it, and the soak's moving object begins with it.
MIXED_POINTS = [
    ("3.7", "-12.5", "0.3"),
    ("1e3", "2.25", "-4.1"),
    ("-0.6", "7.1", "19.9"),
    ("2.2", "-0.35", "5e-3"),
    ("-8.8", "100.01", "-33.3"),
]
