# String building: append digits and words to a growing string, then cut it back.
s = ""
total = 0
for i in range(1000000):
    s = s + "x" + str(i % 10)
    if len(s) > 1000:
        total = total + len(s)
        s = ""
