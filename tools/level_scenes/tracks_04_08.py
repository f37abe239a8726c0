"""Levels 4 to 8."""

TRACKS = []
