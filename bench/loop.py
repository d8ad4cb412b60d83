# The sum of ten million integers in a for loop.
def main():
    s = 0
    for i in range(10000000):
        s = s + i
main()
