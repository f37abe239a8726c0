"""Levels 17 to 20."""

TRACKS = []
